#include "HeaderCards.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t keywordLength = 8;
// CFITSIO's longest keyword name (FLEN_KEYWORD less its terminator).
constexpr size_t longestCfitsioName = 74;
// The fixed-format value field: CFITSIO's integer readers quote up to 30
// characters of a value they cannot convert into a message that has room
// for fewer, so longer values never get that far.
constexpr size_t longestNumber = 20;
// A real number read as a double may fill the whole value field.
constexpr size_t longestReal = HeaderCards::cardLength - 10;
constexpr int largestIndex = 999;
// The most cards whose order is asked for: a table's required keywords.
constexpr size_t leadingCount = 8;

enum class Kind { integer, real, logical, text, integerOrText, none };

struct Interpreted {
    const char* name;
    Kind kind;
};

// Every keyword that CFITSIO reads for the structure, the scaling or the
// compression of an HDU on the module's paths (ffgphd, ffgttb, ffbinit and
// ffgtbp, imcomp_get_compressed_image_par, the BSCALE and BZERO the module
// asks for), and every one the checks read.
constexpr Interpreted interpretedNames[] = {
    {"SIMPLE", Kind::logical},  {"XTENSION", Kind::text},   {"BITPIX", Kind::integer},  {"NAXIS", Kind::integer},
    {"PCOUNT", Kind::integer},  {"GCOUNT", Kind::integer},  {"EXTEND", Kind::logical},  {"GROUPS", Kind::logical},
    {"BSCALE", Kind::real},     {"BZERO", Kind::real},      {"BLANK", Kind::integer},   {"TFIELDS", Kind::integer},
    {"THEAP", Kind::integer},   {"ZIMAGE", Kind::logical},  {"ZCMPTYPE", Kind::text},   {"ZBITPIX", Kind::integer},
    {"ZNAXIS", Kind::integer},  {"ZQUANTIZ", Kind::text},   {"ZDITHER0", Kind::integer}, {"ZSCALE", Kind::real},
    {"ZZERO", Kind::real},      {"ZBLANK", Kind::integer},  {"END", Kind::none},
};
// The indexed ones. CFITSIO takes a table's column keyword for one of its
// columns by reading the index behind the prefix with strtol, so that
// TFORM01 or TFORM+1 is TFORM1 to it.
constexpr Interpreted interpretedFamilies[] = {
    {"NAXIS", Kind::integer}, {"ZNAXIS", Kind::integer}, {"ZTILE", Kind::integer}, {"ZVAL", Kind::real},
    {"ZNAME", Kind::text},    {"TFORM", Kind::text},     {"TTYPE", Kind::text},    {"TBCOL", Kind::integer},
    {"TSCAL", Kind::real},    {"TZERO", Kind::real},     {"TNULL", Kind::integerOrText}, {"TDIM", Kind::text},
};

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// The name CFITSIO's ffgknm gives a card, which it reads as a C string:
// the words between HIERARCH and the first '=', or what comes before the
// first blank or '='.
std::string cfitsioName(const char* card)
{
    const std::string text(card, strnlen(card, HeaderCards::cardLength));
    if (text.compare(0, 9, "HIERARCH ") == 0) {
        const size_t equals = text.find('=');
        if (equals == std::string::npos)
            return "HIERARCH";
        size_t first = 9;
        while (first < equals && text[first] == ' ')
            ++first;
        size_t last = equals;
        while (last > first && text[last - 1] == ' ')
            --last;
        return text.substr(first, last - first);
    }
    const size_t end = text.find_first_of(" =");
    return text.substr(0, end < longestCfitsioName ? end : longestCfitsioName);
}

// Whether what follows a family's prefix reads as an index to CFITSIO's
// ffc2ii: blanks, a sign, digits, then nothing or a blank.
bool readsAsIndex(const std::string& rest)
{
    size_t i = 0;
    while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i])))
        ++i;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-'))
        ++i;
    const size_t digits = i;
    while (i < rest.size() && std::isdigit(static_cast<unsigned char>(rest[i])))
        ++i;
    return i > digits && (i == rest.size() || rest[i] == ' ');
}

struct Interpretation {
    Kind kind;
    bool canonicalName;  // the name as the check reads it, not another spelling of one
};

// How CFITSIO interprets a card of this (upper-case) name, if it does.
bool findInterpretation(const std::string& name, Interpretation& found)
{
    for (const Interpreted& keyword : interpretedNames)
        if (name == keyword.name) {
            found = {keyword.kind, true};
            return true;
        }
    // ffgtbp takes any name that starts with THEAP for THEAP; T?HEAP is
    // refused with it.
    if (name.compare(0, 5, "THEAP") == 0 || (name.size() >= 6 && name[0] == 'T' && name.compare(2, 4, "HEAP") == 0)) {
        found = {Kind::integer, false};
        return true;
    }
    for (const Interpreted& family : interpretedFamilies) {
        const size_t prefix = std::strlen(family.name);
        if (name.size() > prefix && name.compare(0, prefix, family.name) == 0 && readsAsIndex(name.substr(prefix))) {
            found = {family.kind, keywordIndex(name, family.name) != 0};
            return true;
        }
    }
    return false;
}

bool isKeywordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Columns 1 to 8 hold the name, left-justified and padded with blanks.
bool namedInPlace(const char* card, const std::string& name)
{
    if (name.size() > keywordLength)
        return false;
    for (size_t i = 0; i < keywordLength; ++i)
        if (card[i] != (i < name.size() ? name[i] : ' '))
            return false;
    return true;
}

// CFITSIO reads a card as a C string, so a zero byte would end its value
// where the check's goes on; any other byte both read alike, and a
// comment may hold what it likes.
bool readsWhole(const char* card)
{
    return std::memchr(card, '\0', HeaderCards::cardLength) == nullptr;
}

// The value up to its comment, without the blanks around it.
std::string trimmedValue(const std::string& field)
{
    const size_t end = field.find('/');
    std::string value = field.substr(0, end);
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    const size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

bool isDigits(const std::string& text, size_t from, size_t to)
{
    if (from >= to)
        return false;
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

using Value = HeaderCards::Value;

Value integerOf(const std::string& field, int64_t& value)
{
    const std::string text = trimmedValue(field);
    const size_t digits = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() > longestNumber || !isDigits(text, digits, text.size()))
        return Value::invalid;
    // At most 19 digits fit an int64_t unless they are large ones.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0)
        return Value::invalid;
    value = parsed;
    return Value::valid;
}

// A number as the standard writes one; strtod, which CFITSIO reads it
// with, also takes a lower-case exponent.
Value numberOf(const std::string& field, size_t longest)
{
    const std::string text = trimmedValue(field);
    if (text.empty() || text.size() > longest)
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
        digits += i - fraction;
    }
    if (digits == 0)
        return Value::invalid;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!isDigits(text, i, text.size()))
            return Value::invalid;
        i = text.size();
    }
    return i == text.size() ? Value::valid : Value::invalid;
}

Value textOf(const std::string& field, std::string& value)
{
    const size_t open = field.find_first_not_of(' ');
    if (open == std::string::npos || field[open] != '\'')
        return Value::invalid;
    std::string content;
    for (size_t i = open + 1; i < field.size(); ++i) {
        if (field[i] != '\'') {
            content += field[i];
            continue;
        }
        // A doubled quote stands for one quote inside the string.
        if (i + 1 < field.size() && field[i + 1] == '\'') {
            content += '\'';
            ++i;
            continue;
        }
        content.erase(content.find_last_not_of(' ') + 1);
        value = content;
        return Value::valid;
    }
    return Value::invalid;
}

Value logicalOf(const std::string& field, bool& value)
{
    const std::string text = trimmedValue(field);
    if (text != "T" && text != "F")
        return Value::invalid;
    value = text == "T";
    return Value::valid;
}

// A value of its kind, or none, which CFITSIO reads as undefined.
bool holdsKind(const std::string& field, Kind kind)
{
    if (trimmedValue(field).empty())
        return true;
    int64_t integer = 0;
    bool logical = false;
    std::string text;
    switch (kind) {
    case Kind::integer: return integerOf(field, integer) == Value::valid;
    case Kind::real: return numberOf(field, longestReal) == Value::valid;
    case Kind::logical: return logicalOf(field, logical) == Value::valid;
    case Kind::text: return textOf(field, text) == Value::valid;
    case Kind::integerOrText: return integerOf(field, integer) == Value::valid || textOf(field, text) == Value::valid;
    case Kind::none: return false;
    }
    return false;
}

}  // namespace

int keywordIndex(const std::string& keyword, const std::string& prefix)
{
    if (keyword.size() <= prefix.size() || keyword.compare(0, prefix.size(), prefix) != 0 ||
        !isDigits(keyword, prefix.size(), keyword.size()) || keyword[prefix.size()] == '0')
        return 0;
    const std::string digits = keyword.substr(prefix.size());
    if (digits.size() > 3)
        return 0;
    const int index = std::stoi(digits);
    return index <= largestIndex ? index : 0;
}

bool HeaderCards::add(const char* card)
{
    const std::string name = upper(cfitsioName(card));
    Interpretation interpretation{};
    if (!findInterpretation(name, interpretation)) {
        bool canonical = namedInPlace(card, name);
        for (char c : name)
            canonical = canonical && isKeywordCharacter(c);
        if (canonical)
            served_.append(card, cardLength);
        else
            served_.append(cardLength, ' ');
        if (leading_.size() < leadingCount)
            leading_.push_back(canonical ? name : std::string());
        return false;
    }

    served_.append(card, cardLength);
    if (leading_.size() < leadingCount)
        leading_.push_back(name);
    const std::string rest(card + keywordLength, cardLength - keywordLength);
    bool canonical = interpretation.canonicalName && readsWhole(card) && namedInPlace(card, name);
    if (interpretation.kind == Kind::none) {
        // END has neither value nor comment.
        oneWay_ = oneWay_ && canonical && rest.find_first_not_of(' ') == std::string::npos;
        return true;
    }
    // Columns 9 and 10 hold "= " when the card has a value; CFITSIO reads
    // one behind an '=' anywhere else too.
    const bool valued = rest.compare(0, 2, "= ") == 0;
    const std::string field = valued ? rest.substr(2) : std::string();
    canonical = canonical && (valued || rest.find('=') == std::string::npos) && holdsKind(field, interpretation.kind);
    if (!canonical || !cards_.emplace(name, field).second)
        oneWay_ = false;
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
    return field == nullptr ? Value::missing : integerOf(*field, value);
}

HeaderCards::Value HeaderCards::number(const std::string& keyword) const
{
    const std::string* field = valueField(keyword);
    return field == nullptr ? Value::missing : numberOf(*field, longestNumber);
}

HeaderCards::Value HeaderCards::text(const std::string& keyword, std::string& value) const
{
    const std::string* field = valueField(keyword);
    return field == nullptr ? Value::missing : textOf(*field, value);
}

HeaderCards::Value HeaderCards::logical(const std::string& keyword, bool& value) const
{
    const std::string* field = valueField(keyword);
    return field == nullptr ? Value::missing : logicalOf(*field, value);
}
