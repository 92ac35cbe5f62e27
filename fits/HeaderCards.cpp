/*
 * Gathers the header cards that a FITS reader has to check before relying on them, and reads their
 * values strictly. add() takes the cards one by one, noting the order of the first few and storing
 * the raw value field of each keyword on the kept lists; nothing is parsed at that point. The
 * typed readers fetch a field through valueField() and tell a missing card from a malformed one.
 * They write their output argument only when they return valid, so a caller's default survives the
 * other results.
 */
#include "HeaderCards.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t keywordLength = 8;
// The fixed-format value field: CFITSIO's integer readers quote up to 30
// characters of a value they cannot convert into a message that has room
// for fewer, so longer values never get that far.
constexpr size_t longestNumber = 20;
constexpr int largestIndex = 999;
// The most cards whose order is asked for: a table's required keywords.
constexpr size_t leadingCount = 8;

// The keywords whose values steer CFITSIO's arithmetic or the module's.
constexpr const char* keptNames[] = {
    "SIMPLE", "XTENSION", "BITPIX", "NAXIS", "PCOUNT", "GCOUNT", "TFIELDS", "THEAP", "BLANK", "GROUPS",
    "ZIMAGE", "ZBITPIX", "ZNAXIS", "ZCMPTYPE", "ZDITHER0", "ZBLANK", "ZQUANTIZ",
};
// These match only with an index behind them, so NAXIS2 is found here while plain NAXIS needs its
// own entry among the exact names.
constexpr const char* keptFamilies[] = {
    "NAXIS", "ZNAXIS", "ZTILE", "ZVAL", "ZNAME", "TFORM", "TTYPE", "TBCOL", "TSCAL", "TZERO",
};

bool isKept(const std::string& keyword)
{
    for (const char* name : keptNames)
        if (keyword == name)
            return true;
    for (const char* family : keptFamilies)
        if (keywordIndex(keyword, family) != 0)
            return true;
    return false;
}

// The value up to its comment, without the blanks around it.
std::string trimmedValue(const std::string& field)
{
    // Cuts at the first slash even inside quotes, which is why text() scans the raw field instead.
    // Without a slash the whole field is kept.
    const size_t end = field.find('/');
    std::string value = field.substr(0, end);
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

// An empty range is not a number: this is what rejects a lone sign or an exponent without digits.
bool isDigits(const std::string& text, size_t from, size_t to)
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

}  // namespace

// Returns the index behind the prefix, 1 to 999, or 0 for no match. NAXIS12 with prefix NAXIS
// gives 12; NAXIS0 and NAXIS01 give 0, so an index has a single spelling.
int keywordIndex(const std::string& keyword, const std::string& prefix)
{
    if (keyword.size() <= prefix.size() || keyword.compare(0, prefix.size(), prefix) != 0 ||
        !isDigits(keyword, prefix.size(), keyword.size()) || keyword[prefix.size()] == '0')
        return 0;
    const std::string digits = keyword.substr(prefix.size());
    // Tested before the conversion, since std::stoi throws on a number too large for an int.
    if (digits.size() > 3)
        return 0;
    const int index = std::stoi(digits);
    return index <= largestIndex ? index : 0;
}

// Returns true only for the END card. The card needs cardLength readable characters but no
// terminator.
bool HeaderCards::add(const char* card)
{
    std::string keyword(card, keywordLength);
    // For a blank keyword the search gives npos, and npos + 1 wraps to 0, so the whole string is
    // erased.
    keyword.erase(keyword.find_last_not_of(' ') + 1);
    // Counted before the filter below, so cards that are not kept still hold their place in the
    // order.
    if (leading_.size() < leadingCount)
        leading_.push_back(keyword);
    if (keyword == "END")
        return true;
    if (!isKept(keyword))
        return false;
    // A kept card without a value indicator is stored with an empty field, which the readers
    // report as invalid rather than missing.
    const std::string rest(card + keywordLength, cardLength - keywordLength);
    // Columns 9 and 10 hold "= " when the card has a value.
    const std::string field = rest.compare(0, 2, "= ") == 0 ? rest.substr(2) : std::string();
    // The first card's value stays; a repeat only raises the flag.
    if (!cards_.emplace(keyword, field).second)
        duplicate_ = true;
    return false;
}

bool HeaderCards::leadsWith(const std::vector<const char*>& keywords) const
{
    if (keywords.size() > leading_.size())
        return false;
    for (size_t i = 0; i < keywords.size(); ++i)
        if (leading_[i] != keywords[i])
            return false;
    return true;
}

const std::string* HeaderCards::valueField(const std::string& keyword) const
{
    const auto card = cards_.find(keyword);
    return card == cards_.end() ? nullptr : &card->second;
}

HeaderCards::Value HeaderCards::integer(const std::string& keyword, int64_t& value) const
{
    const std::string* field = valueField(keyword);
    if (field == nullptr)
        return Value::missing;
    const std::string text = trimmedValue(*field);
    const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() > longestNumber || !isDigits(text, digits, text.size()))
        return Value::invalid;
    // At most 19 digits fit an int64_t unless they are large ones.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    // Overflow shows only in errno. 9223372036854775808 has 19 digits and passes the length test,
    // but is refused here.
    if (errno != 0)
        return Value::invalid;
    value = parsed;
    return Value::valid;
}

// Checks the form only and hands back no value. -1.5D+03 is valid; a lower-case exponent letter is
// not.
HeaderCards::Value HeaderCards::number(const std::string& keyword) const
{
    const std::string* field = valueField(keyword);
    if (field == nullptr)
        return Value::missing;
    const std::string text = trimmedValue(*field);
    if (text.empty() || text.size() > longestNumber)
        return Value::invalid;
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    const size_t mantissa = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    size_t digits = i - mantissa;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        // Digits on both sides of the point count together, so "5." and ".5" pass but "." fails.
        digits += i - fraction;
    }
    if (digits == 0)
        return Value::invalid;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'D')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!isDigits(text, i, text.size()))
            return Value::invalid;
        i = text.size();
    }
    // Anything left over makes it invalid: 1.2.3 stops at its second point.
    return i == text.size() ? Value::valid : Value::invalid;
}

HeaderCards::Value HeaderCards::text(const std::string& keyword, std::string& value) const
{
    const std::string* field = valueField(keyword);
    if (field == nullptr)
        return Value::missing;
    const size_t open = field->find_first_not_of(' ');
    if (open == std::string::npos || (*field)[open] != '\'')
        return Value::invalid;
    std::string content;
    for (size_t i = open + 1; i < field->size(); ++i) {
        if ((*field)[i] != '\'') {
            content += (*field)[i];
            continue;
        }
        // A doubled quote stands for one quote inside the string.
        if (i + 1 < field->size() && (*field)[i + 1] == '\'') {
            content += '\'';
            ++i;
            continue;
        }
        // Trailing blanks are dropped and leading ones kept; what follows the closing quote is
        // ignored.
        content.erase(content.find_last_not_of(' ') + 1);
        value = content;
        return Value::valid;
    }
    // The field ended without a closing quote.
    return Value::invalid;
}

HeaderCards::Value HeaderCards::logical(const std::string& keyword, bool& value) const
{
    const std::string* field = valueField(keyword);
    if (field == nullptr)
        return Value::missing;
    const std::string text = trimmedValue(*field);
    if (text != "T" && text != "F")
        return Value::invalid;
    value = text == "T";
    return Value::valid;
}
