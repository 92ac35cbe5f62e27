// What a user does in a dialog, one action at a time, and its text form:
// one action per line, '#' starts a comment, texts with blanks in double
// quotes (\" and \\ inside them stand for " and \). Items are numbers,
// points are pixels of the item, x then y.
//
//   choose ITEM "TEXT" | choose ITEM INDEX    choose a list entry by text or 0-based position
//   type ITEM "TEXT"                          type into an edit and commit it
//   click ITEM                                click a button, check box, radio button or other item
//   check ITEM | uncheck ITEM                 set a check box, or select a radio button
//   press ITEM X Y | drag ITEM X Y | release ITEM X Y
//   move ITEM X Y                             the pointer over the item, no button down
//   step ITEM N                               move a slider N small steps, as its arrow keys do
//   snapshot FILE.png                         the dialog as it looks now
//   ok | cancel                               click item 1 or item 2
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LumoSuites.h"

// A line that cannot be read, or an action the dialog cannot take; the
// message names the line.
class ActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UserAction {
    enum class Kind { choose, type, click, check, uncheck, press, drag, release, move, leave, step, snapshot, ok, cancel };

    explicit UserAction(Kind kind) : kind(kind) {}

    Kind kind;
    int32_t item = 0;
    std::string text;         // entry text, typed text or snapshot file
    int32_t entryIndex = -1;  // choose by position; -1 chooses by text
    LumoPoint point{};
    int32_t steps = 0;        // of a slider; negative towards its minimum
    std::string origin;       // "FILE:LINE" for messages; empty for actions made in code
};

// Throws ActionError naming sourceName and the line.
std::vector<UserAction> parseUserActions(std::istream& input, const std::string& sourceName);
std::vector<UserAction> readUserActions(const std::string& path);
