/*
 * Turns lines of text into UserAction values. Each line is split into tokens, its first token is
 * looked up in a table that gives the action's kind and the shape of its arguments, and the
 * argument count is checked before an argument is read; the reading steps index the tokens on the
 * strength of that check. The first bad line throws ActionError with its source and line number,
 * so a caller gets the whole list or nothing.
 */
#include "UserAction.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

using Kind = UserAction::Kind;

// The shape decides how many tokens must follow the action word and how each is read;
// argumentCount, argumentUsage and parseUserActions must agree on it.
enum class Arguments { none, item, itemAndEntry, itemAndText, itemAndPoint, itemAndCount, file };

struct ActionForm {
    Kind kind;
    Arguments arguments;
};

// Words are matched exactly, so "Click" is unknown. A new word of an existing shape needs only a
// row here.
const std::map<std::string, ActionForm> forms = {
    {"choose", {Kind::choose, Arguments::itemAndEntry}},
    {"type", {Kind::type, Arguments::itemAndText}},
    {"click", {Kind::click, Arguments::item}},
    {"check", {Kind::check, Arguments::item}},
    {"uncheck", {Kind::uncheck, Arguments::item}},
    {"press", {Kind::press, Arguments::itemAndPoint}},
    {"drag", {Kind::drag, Arguments::itemAndPoint}},
    {"release", {Kind::release, Arguments::itemAndPoint}},
    {"move", {Kind::move, Arguments::itemAndPoint}},
    {"leave", {Kind::leave, Arguments::item}},
    {"step", {Kind::step, Arguments::itemAndCount}},
    {"snapshot", {Kind::snapshot, Arguments::file}},
    {"ok", {Kind::ok, Arguments::none}},
    {"cancel", {Kind::cancel, Arguments::none}},
};

struct Token {
    std::string text;
    // Quoting changes meaning: choose 4 "2" looks for the text 2, choose 4 2 takes the entry at
    // index 2.
    bool quoted;
};

class LineReader {
public:
    LineReader(const std::string& origin) : origin_(origin) {}

    [[noreturn]] void fail(const std::string& message) const { throw ActionError(origin_ + ": " + message); }

    std::vector<Token> split(const std::string& line) const
    {
        std::vector<Token> tokens;
        size_t at = 0;
        while (at < line.size()) {
            char c = line[at];
            // The carriage return counts as a blank, so a line ending in CR LF leaves no stray
            // token.
            if (c == ' ' || c == '\t' || c == '\r') {
                ++at;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                tokens.push_back({quoted(line, at), true});
            } else {
                // A bare word also ends at a quote or '#': ok#done yields just ok, and 3"abc"
                // yields 3 and then the quoted abc.
                size_t end = line.find_first_of(" \t\r\"#", at);
                end = end == std::string::npos ? line.size() : end;
                tokens.push_back({line.substr(at, end - at), false});
                at = end;
            }
        }
        return tokens;
    }

    int32_t number(const Token& token, const char* what, long long lowest) const
    {
        errno = 0;
        char* end = nullptr;
        long long value = token.quoted ? 0 : std::strtoll(token.text.c_str(), &end, 10);
        // The quoted test must come first: strtoll is not called for a quoted token, so end is
        // still null and must not be read. For 12x, end stops at the x and the token is refused.
        // The range test keeps the cast below from losing digits.
        if (token.quoted || token.text.empty() || *end != '\0' || errno != 0 || value < lowest || value > INT32_MAX)
            fail("\"" + token.text + "\" is not " + what);
        return static_cast<int32_t>(value);
    }

private:
    // Reads the quoted text that starts at `at` and moves past its closing quote.
    std::string quoted(const std::string& line, size_t& at) const
    {
        std::string text;
        for (++at; at < line.size(); ++at) {
            char c = line[at];
            if (c == '"') {
                ++at;
                return text;
            }
            if (c == '\\' && at + 1 < line.size() && (line[at + 1] == '"' || line[at + 1] == '\\'))
                c = line[++at];
            text += c;
        }
        // The text cannot continue on the next line, since the reader sees one line at a time.
        fail("the quoted text has no closing quote");
    }

    std::string origin_;
};

size_t argumentCount(Arguments arguments)
{
    switch (arguments) {
    case Arguments::none: return 0;
    case Arguments::item:
    case Arguments::file: return 1;
    case Arguments::itemAndEntry:
    case Arguments::itemAndText:
    case Arguments::itemAndCount: return 2;
    case Arguments::itemAndPoint: return 3;
    }
    return 0;
}

const char* argumentUsage(Arguments arguments)
{
    switch (arguments) {
    case Arguments::none: return "no arguments";
    case Arguments::item: return "an item number";
    case Arguments::itemAndEntry: return "an item number and an entry's \"TEXT\" or index";
    case Arguments::itemAndText: return "an item number and a \"TEXT\"";
    case Arguments::itemAndPoint: return "an item number and a point X Y";
    case Arguments::itemAndCount: return "an item number and a number of steps";
    case Arguments::file: return "a file";
    }
    return "";
}

}  // namespace

std::vector<UserAction> parseUserActions(std::istream& input, const std::string& sourceName)
{
    std::vector<UserAction> actions;
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches the file.
    for (int lineNumber = 1; std::getline(input, line); ++lineNumber) {
        std::string origin = sourceName + ":" + std::to_string(lineNumber);
        LineReader reader(origin);
        std::vector<Token> tokens = reader.split(line);
        if (tokens.empty())
            continue;
        auto form = forms.find(tokens[0].text);
        if (tokens[0].quoted || form == forms.end())
            reader.fail("unknown action \"" + tokens[0].text + "\"");
        Arguments arguments = form->second.arguments;
        // The action word itself is not counted: press 3 10 20 has four tokens and passes with
        // three arguments. Past this check the indexes used below exist.
        if (tokens.size() - 1 != argumentCount(arguments))
            reader.fail(tokens[0].text + " takes " + argumentUsage(arguments));

        UserAction action(form->second.kind);
        action.origin = origin;
        if (arguments == Arguments::file)
            action.text = tokens[1].text;
        else if (arguments != Arguments::none)
            action.item = reader.number(tokens[1], "an item number", 1);
        // A bare entry falls to the next branch and becomes an index; a quoted one leaves
        // entryIndex at -1, the mark for choosing by text.
        if (arguments == Arguments::itemAndText || (arguments == Arguments::itemAndEntry && tokens[2].quoted))
            action.text = tokens[2].text;
        else if (arguments == Arguments::itemAndEntry)
            action.entryIndex = reader.number(tokens[2], "an entry index", 0);
        // Negative coordinates are accepted. The braces evaluate x before y, so a bad x is the one
        // reported.
        if (arguments == Arguments::itemAndPoint)
            action.point = {reader.number(tokens[2], "a coordinate", INT32_MIN),
                            reader.number(tokens[3], "a coordinate", INT32_MIN)};
        if (arguments == Arguments::itemAndCount)
            action.steps = reader.number(tokens[2], "a number of steps", INT32_MIN);
        actions.push_back(std::move(action));
    }
    return actions;
}

std::vector<UserAction> readUserActions(const std::string& path)
{
    std::ifstream input(path);
    if (!input)
        throw ActionError("cannot read the actions in " + path);
    return parseUserActions(input, path);
}
