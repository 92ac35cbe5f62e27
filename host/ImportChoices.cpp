/*
 * Parses import options into optional values and turns those that were given into scripted user
 * actions on the dialog's items. parseImportChoice checks the form of a value, while whether it
 * suits the file or host is left to the dialog. Where an action has a judge, a refusal by the
 * dialog is passed to it, and the judge inspects the dialog's state to choose between a note, an
 * error in terms of the option, and the dialog's own error. The order in which addTo adds actions
 * matters, because earlier ones change what later ones meet.
 */
#include "ImportChoices.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <utility>

#include "ActionScript.h"
#include "ModalDialog.h"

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

// The position is the value: parseImportChoice stores the index and addTo uses it as the entry
// index in the dialog's list, so the order must match that list.
const char* const stretchNames[] = {"linear", "log", "sqrt", "sqrtlog", "loglog"};

UserAction action(UserAction::Kind kind, int item, const std::string& option, const std::string& text = std::string())
{
    UserAction made(kind);
    made.item = item;
    made.text = text;
    // The dialog's refusals name the option rather than the action.
    made.origin = option;
    return made;
}

// An item the dialog lacks or hides counts as disabled.
bool enabled(ModalDialog& dialog, int item)
{
    const DialogItem* found = dialog.findItem(item);
    return found != nullptr && found->shown && found->enabled;
}

// The list of a list item; null when the dialog has none there.
DialogList* listOf(ModalDialog& dialog, int item)
{
    DialogItem* found = dialog.findItem(item);
    return found != nullptr ? found->list() : nullptr;
}

// The whole text must match; a null list has no entries.
bool hasEntry(DialogList* list, const std::string& text)
{
    for (int32_t i = 0; list != nullptr && i < list->count(); ++i)
        if (list->at(i).text == text)
            return true;
    return false;
}

// What the host makes of a choice the dialog does not take: moot here,
// so left out with a note, or refused, ending the run; either with the
// reason in the user's words. Without a verdict the dialog's own refusal
// stands.
struct Verdict {
    enum class Kind { none, moot, refused } kind = Kind::none;
    std::string reason;
};

Verdict mootBecause(std::string reason)
{
    return {Verdict::Kind::moot, std::move(reason)};
}

Verdict refusedBecause(std::string reason)
{
    return {Verdict::Kind::refused, std::move(reason)};
}

// Wraps a judge as a refusal handler. A moot verdict returns the note, a refused one throws with
// the option's name in front, and none rethrows the error passed in. Both captures are by value,
// so the handler can outlive this call.
ActionScript::Refusal judged(const std::string& option, std::function<Verdict(ModalDialog&)> judge)
{
    return [option, judge](ModalDialog& dialog, const ActionError& error) -> std::string {
        Verdict verdict = judge(dialog);
        switch (verdict.kind) {
        case Verdict::Kind::moot: return "note: " + option + " is moot: " + verdict.reason;
        case Verdict::Kind::refused: throw ActionError(option + ": " + verdict.reason);
        case Verdict::Kind::none: break;
        }
        throw error;
    };
}

bool positive(const std::string& value, int& number)
{
    char* end = nullptr;
    long parsed = std::strtol(value.c_str(), &end, 10);
    // A value too large for long comes back from strtol clamped to its limit, which the upper
    // bound refuses as well. number is untouched on failure.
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
    // at moves over the text part by part and must end at its length. For "-1.5e3" it passes the
    // sign, "1", ".5" and "e3"; "5." and ".5" pass, "." alone has no digits and fails.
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
        // digits() has to stand on the left: with mantissa first, "1.5" would skip the call, leave
        // the 5 unread and be refused.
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
    // strtof sets errno on a range error but does not clear it, so an old value must go first.
    // "1e39" has the right form but exceeds the largest float, about 3.4e38, and is refused here.
    errno = 0;
    std::strtof(value.c_str(), nullptr);
    return errno != ERANGE;
}

}  // namespace

bool ImportChoices::any() const
{
    // Tests whether a choice was given, not its value: stretch 0, or transparent set to false,
    // counts.
    return stretch || a || black || white || image || plane || depth || transparent || linearHistogram;
}

void ImportChoices::addTo(ActionScript& script, bool transparencyPlane) const
{
    if (image || plane) {
        std::string option = (image ? "--image " + std::to_string(*image) : std::string()) +
                             (image && plane ? " " : "") + (plane ? "--plane " + std::to_string(*plane) : std::string());
        // The list pairs image and plane in one entry, so the one not given falls back to 1:
        // --plane 3 alone looks for "Image 1, Plane 3". The text must match the dialog's wording
        // exactly.
        std::string entry = "Image " + std::to_string(image.value_or(1)) + ", Plane " + std::to_string(plane.value_or(1));
        script.add(action(UserAction::Kind::choose, imageList, option, entry),
                   judged(option, [entry](ModalDialog& dialog) {
                       // If the entry does exist, the refusal had another cause, and the empty
                       // verdict lets the dialog's error stand.
                       return hasEntry(listOf(dialog, imageList), entry) ? Verdict{}
                                                                         : refusedBecause("the file has no \"" + entry + "\"");
                   }));
    }
    if (stretch) {
        UserAction choose = action(UserAction::Kind::choose, stretchList, std::string("--stretch ") + stretchNames[*stretch]);
        // This choice goes by position; its text stays empty.
        choose.entryIndex = *stretch;
        script.add(choose);
    }
    if (a) {
        std::string option = "--a " + *a;
        script.add(action(UserAction::Kind::type, aEdit, option, *a), judged(option, [](ModalDialog& dialog) {
                       // An open field means the value itself was refused, so the dialog's error
                       // stands. A closed one means the stretch in force has no use for a, and the
                       // note names that stretch.
                       if (enabled(dialog, aEdit))
                           return Verdict{};
                       DialogList* list = listOf(dialog, stretchList);
                       const ListEntry* shown = list != nullptr ? list->selected() : nullptr;
                       return mootBecause("the stretch \"" + (shown != nullptr ? shown->text : std::string()) +
                                          "\" takes no a");
                   }));
    }
    // The dialog refuses a black above the white level in force, so black
    // is typed again once the new white stands.
    std::string blackOption = black ? "--black " + *black : std::string();
    std::string whiteOption = white ? "--white " + *white : std::string();
    if (black)
        script.add(action(UserAction::Kind::type, blackEdit, blackOption, *black));
    if (white)
        script.add(action(UserAction::Kind::type, whiteEdit, whiteOption, *white));
    // With 0 to 100 in force, a black of 200 is above white until a white of 300 has been typed.
    if (black && white)
        script.add(action(UserAction::Kind::type, blackEdit, blackOption, *black));
    // One click applies both levels, and its origin names whichever options were given.
    if (black || white)
        script.add(action(UserAction::Kind::click, applyButton, blackOption + (black && white ? " " : "") + whiteOption));
    if (depth) {
        std::string option = "--depth " + std::to_string(*depth);
        script.add(action(UserAction::Kind::check, *depth == 8 ? eightBits : sixteenBits, option),
                   judged(option, [](ModalDialog& dialog) {
                       // Only a host that takes 8 bits alone has the dialog disable 16 bits.
                       return enabled(dialog, sixteenBits) ? Verdict{}
                                                           : refusedBecause("this host takes 8-bit pictures only");
                   }));
    }
    if (transparent) {
        std::string option = std::string("--nulls ") + (*transparent ? "transparent" : "black");
        script.add(action(UserAction::Kind::check, *transparent ? transparentNullsRadio : blackNullsRadio, option),
                   judged(option, [transparencyPlane](ModalDialog& dialog) {
                       // Must precede the test of the transparent button alone: with both closed
                       // the choice is moot and the run goes on, while with only that one closed
                       // the request is refused.
                       if (!enabled(dialog, blackNullsRadio) && !enabled(dialog, transparentNullsRadio))
                           return mootBecause(transparencyPlane ? "the plane has no undefined pixels"
                                                                : "the host takes no transparency plane");
                       // Black stays open; transparency closes only for a host without it at 16 bits.
                       if (!enabled(dialog, transparentNullsRadio))
                           return refusedBecause("this host takes no transparency plane with 16-bit pictures");
                       return Verdict{};
                   }));
    }
    if (linearHistogram)
        script.add(action(UserAction::Kind::check, *linearHistogram ? linearHistogramRadio : logHistogramRadio,
                          std::string("--histogram ") + (*linearHistogram ? "linear" : "log")));
}

bool parseImportChoice(const std::string& option, const std::string& value, ImportChoices& choices,
                       std::string& error)
{
    // An empty error on a false answer means the option is not a choice, so text left from an
    // earlier call must not remain.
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
        // Only the form is checked; the text is stored as written, and addTo types it into the
        // dialog unchanged.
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
        // Compared as text, so "08" or "16 " is refused.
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
    // No option matched and error is still empty, which lets the caller try the option elsewhere.
    return false;
}
