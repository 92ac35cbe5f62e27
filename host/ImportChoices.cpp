#include "ImportChoices.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// Items of the import dialog the choices act on.
constexpr int imageList = 15;
constexpr int applyButton = 25;
constexpr int stretchList = 37;
constexpr int aEdit = 39;
constexpr int eightBits = 41;
constexpr int sixteenBits = 42;
constexpr int blackEdit = 43;
constexpr int whiteEdit = 45;
constexpr int linearHistogramRadio = 53;
constexpr int logHistogramRadio = 54;
constexpr int blackNullsRadio = 56;
constexpr int transparentNullsRadio = 57;

const char* const stretchNames[] = {"linear", "log", "sqrt", "sqrtlog", "loglog"};

UserAction action(UserAction::Kind kind, int item, const std::string& text = std::string())
{
    UserAction made(kind);
    made.item = item;
    made.text = text;
    return made;
}

bool positive(const std::string& value, int& number)
{
    char* end = nullptr;
    long parsed = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || parsed < 1 || parsed > 100000)
        return false;
    number = static_cast<int>(parsed);
    return true;
}

// What the dialog's edits take: one decimal number (sign, digits with an
// optional point, optional exponent) that a 32-bit float holds; the dialog
// refuses anything else, "nan", "inf" and "0x40" among it.
bool decimalNumber(const std::string& value)
{
    size_t at = 0;
    auto sign = [&] {
        if (at < value.size() && (value[at] == '+' || value[at] == '-'))
            ++at;
    };
    auto digits = [&] {
        const size_t start = at;
        while (at < value.size() && std::isdigit(static_cast<unsigned char>(value[at])))
            ++at;
        return at > start;
    };
    sign();
    bool mantissa = digits();
    if (at < value.size() && value[at] == '.') {
        ++at;
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (at < value.size() && (value[at] == 'e' || value[at] == 'E')) {
        ++at;
        sign();
        if (!digits())
            return false;
    }
    if (at != value.size())
        return false;
    errno = 0;
    std::strtof(value.c_str(), nullptr);
    return errno != ERANGE;
}

}  // namespace

bool ImportChoices::any() const
{
    return stretch || a || black || white || image || plane || depth || transparent || linearHistogram;
}

std::vector<UserAction> ImportChoices::actions() const
{
    std::vector<UserAction> list;
    if (image || plane) {
        list.push_back(action(UserAction::Kind::choose, imageList,
                              "Image " + std::to_string(image.value_or(1)) + ", Plane " +
                                  std::to_string(plane.value_or(1))));
    }
    if (stretch) {
        UserAction choose = action(UserAction::Kind::choose, stretchList);
        choose.entryIndex = *stretch;
        list.push_back(choose);
    }
    if (a)
        list.push_back(action(UserAction::Kind::type, aEdit, *a));
    // The dialog refuses a black above the white level in force, so black
    // is typed again once the new white stands.
    if (black)
        list.push_back(action(UserAction::Kind::type, blackEdit, *black));
    if (white)
        list.push_back(action(UserAction::Kind::type, whiteEdit, *white));
    if (black && white)
        list.push_back(action(UserAction::Kind::type, blackEdit, *black));
    if (black || white)
        list.push_back(action(UserAction::Kind::click, applyButton));
    if (depth)
        list.push_back(action(UserAction::Kind::check, *depth == 8 ? eightBits : sixteenBits));
    if (transparent)
        list.push_back(action(UserAction::Kind::check, *transparent ? transparentNullsRadio : blackNullsRadio));
    if (linearHistogram)
        list.push_back(action(UserAction::Kind::check, *linearHistogram ? linearHistogramRadio : logHistogramRadio));
    return list;
}

bool parseImportChoice(const std::string& option, const std::string& value, ImportChoices& choices,
                       std::string& error)
{
    error.clear();
    auto refuse = [&](const char* takes) {
        error = option + " takes " + takes + ", not \"" + value + "\"";
        return false;
    };
    if (option == "--stretch") {
        for (int i = 0; i < 5; ++i)
            if (value == stretchNames[i])
                choices.stretch = i;
        return choices.stretch ? true : refuse("linear, log, sqrt, sqrtlog or loglog");
    }
    if (option == "--a" || option == "--black" || option == "--white") {
        if (!decimalNumber(value))
            return refuse("a decimal number");
        (option == "--a" ? choices.a : option == "--black" ? choices.black : choices.white) = value;
        return true;
    }
    if (option == "--image" || option == "--plane") {
        int number = 0;
        if (!positive(value, number))
            return refuse("a number from 1");
        (option == "--image" ? choices.image : choices.plane) = number;
        return true;
    }
    if (option == "--depth") {
        if (value != "8" && value != "16")
            return refuse("8 or 16");
        choices.depth = value == "8" ? 8 : 16;
        return true;
    }
    if (option == "--nulls") {
        if (value != "black" && value != "transparent")
            return refuse("black or transparent");
        choices.transparent = value == "transparent";
        return true;
    }
    if (option == "--histogram") {
        if (value != "linear" && value != "log")
            return refuse("linear or log");
        choices.linearHistogram = value == "linear";
        return true;
    }
    return false;
}
