// The text form of a user's actions: what each line means, and the
// message a line that cannot be read gets.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "ActionScript.h"
#include "DialogFixture.h"
#include "DialogTemplates.h"
#include "UserAction.h"

namespace {

// The name given here only labels the input: it becomes the file part of each action's origin and
// of the error messages.
std::vector<UserAction> parse(const std::string& text)
{
    std::istringstream input(text);
    return parseUserActions(input, "moves.txt");
}

TEST(UserActions, EveryFormOfLine)
{
    std::vector<UserAction> actions = parse(
        "# the user's session\n"
        "\n"
        "choose 15 \"Image 1, Plane 2\"   # by text\n"
        "choose 37 4\n"
        "type 43 \"say \\\"12\\\" \\\\ \"\n"
        "type 39 2.5\n"
        "click 25\n"
        "check 49\n"
        "uncheck 50\n"
        "press 3 10 -20\n"
        "drag 3 11 21\n"
        "release 3 12 22\n"
        "move 3 0 0\n"
        "step 13 -3\n"
        "snapshot \"out dir/a.png\"\n"
        "ok\n"
        "cancel\n");
    using Kind = UserAction::Kind;
    // Asserts, because the checks below index up to 14.
    ASSERT_EQ(actions.size(), 15u);
    EXPECT_EQ(actions[0].kind, Kind::choose);
    EXPECT_EQ(actions[0].item, 15);
    EXPECT_EQ(actions[0].text, "Image 1, Plane 2");
    // An index of -1 marks an entry chosen by its text; the next action chooses by index and has 4
    // here.
    EXPECT_EQ(actions[0].entryIndex, -1);
    EXPECT_EQ(actions[0].origin, "moves.txt:3");
    EXPECT_EQ(actions[1].entryIndex, 4);
    EXPECT_EQ(actions[2].text, "say \"12\" \\ ");
    EXPECT_EQ(actions[3].text, "2.5");
    EXPECT_EQ(actions[4].kind, Kind::click);
    EXPECT_EQ(actions[5].kind, Kind::check);
    EXPECT_EQ(actions[6].kind, Kind::uncheck);
    EXPECT_EQ(actions[7].kind, Kind::press);
    EXPECT_EQ(actions[7].point.x, 10);
    EXPECT_EQ(actions[7].point.y, -20);
    EXPECT_EQ(actions[8].kind, Kind::drag);
    EXPECT_EQ(actions[9].kind, Kind::release);
    EXPECT_EQ(actions[10].kind, Kind::move);
    EXPECT_EQ(actions[11].kind, Kind::step);
    EXPECT_EQ(actions[11].item, 13);
    EXPECT_EQ(actions[11].steps, -3);
    EXPECT_EQ(actions[12].kind, Kind::snapshot);
    EXPECT_EQ(actions[12].text, "out dir/a.png");
    EXPECT_EQ(actions[13].kind, Kind::ok);
    EXPECT_EQ(actions[14].kind, Kind::cancel);
    EXPECT_EQ(actions[14].origin, "moves.txt:17");
}

// A line that must be refused, and the message expected after the "moves.txt:4: " prefix.
struct BadLine {
    const char* text;
    const char* message;
};

void PrintTo(const BadLine& c, std::ostream* out)
{
    *out << c.text;
}

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

// The bad line comes fourth, after an action, a comment and a blank line. The good line behind it
// must not hide the error.
TEST_P(BadLineTest, NamesTheLine)
{
    // Two good lines first, so the message must count lines, comments included.
    try {
        parse(std::string("ok\n# note\n\n") + GetParam().text + "\nok\n");
        ADD_FAILURE() << "no error";
    } catch (const ActionError& error) {
        EXPECT_EQ(error.what(), std::string("moves.txt:4: ") + GetParam().message);
    }
}

// Covers unknown words, wrong argument counts and unreadable values. An action word in quotes is
// not an action, item numbers start at 1, and a number too large for an item number is refused,
// not wrapped. Since -1 is refused as an index, no line can produce the value that marks a choice
// by text.
INSTANTIATE_TEST_SUITE_P(
    UserActions, BadLineTest,
    ::testing::Values(BadLine{"clik 3", "unknown action \"clik\""},
                      BadLine{"\"ok\"", "unknown action \"ok\""},
                      BadLine{"click", "click takes an item number"},
                      BadLine{"click 3 4", "click takes an item number"},
                      BadLine{"ok 1", "ok takes no arguments"},
                      BadLine{"click x", "\"x\" is not an item number"},
                      BadLine{"click 0", "\"0\" is not an item number"},
                      BadLine{"click 99999999999", "\"99999999999\" is not an item number"},
                      BadLine{"press 3 1", "press takes an item number and a point X Y"},
                      BadLine{"drag 3 1 y", "\"y\" is not a coordinate"},
                      BadLine{"choose 15 -1", "\"-1\" is not an entry index"},
                      BadLine{"type 43", "type takes an item number and a \"TEXT\""},
                      BadLine{"type 43 \"12", "the quoted text has no closing quote"},
                      BadLine{"step 13", "step takes an item number and a number of steps"},
                      BadLine{"step 13 1.5", "\"1.5\" is not a number of steps"},
                      BadLine{"snapshot", "snapshot takes a file"}));

// A file that cannot be opened has no line to blame, so the message names the path alone.
TEST(UserActions, MissingFile)
{
    try {
        readUserActions("/nonexistent/moves.txt");
        ADD_FAILURE() << "no error";
    } catch (const ActionError& error) {
        EXPECT_STREQ(error.what(), "cannot read the actions in /nonexistent/moves.txt");
    }
}

using ScriptTest = DialogFixture;

// One script serves two dialogs. The first takes "check 47" and "ok" and leaves one action; the
// second takes "click 47", finds nothing more to do while still open, and fails.
TEST_F(ScriptTest, ActionsCarryOnFromOneDialogToTheNext)
{
    ActionScript script(parse("check 47\nok\nclick 47\n"));
    bool previewTicked = false;
    // Holds the script by reference, so its position carries over from one dialog to the next.
    dialogs.user = [&](ModalDialog& dialog) {
        script.play(dialog);
        // Read after play returns, when "ok" has already been performed.
        previewTicked = dialog.item(47).checked;
    };
    auto show = [&] {
        return lumoDialogSuiteTable.runModal(dialogs.pluginReference(), "d", importDialogId, 0, nullptr, 0,
                                             nullptr);
    };
    // runModal gives the number of the item that ended the dialog, 1 for OK, and -1 for a run that
    // failed.
    EXPECT_EQ(show(), 1);
    // Checked before the second show, which runs the same callback again.
    EXPECT_TRUE(previewTicked);
    EXPECT_EQ(script.remaining(), 1u);

    // The rest does not end the second dialog: the run ends without OK and says why.
    EXPECT_EQ(show(), -1);
    EXPECT_EQ(dialogs.runs.back().failure, "the actions ran out while dialog 16001 was still open");
    EXPECT_EQ(script.remaining(), 0u);
}

// An item of the wrong kind is found only when the action is played, not when it is parsed. The
// error is kept as the run's failure, with the line it came from.
TEST_F(ScriptTest, AnActionTheDialogCannotTakeEndsTheRun)
{
    ActionScript script(parse("click 47\ntype 47 \"1\"\nok\n"));
    dialogs.user = [&](ModalDialog& dialog) { script.play(dialog); };
    EXPECT_EQ(lumoDialogSuiteTable.runModal(dialogs.pluginReference(), "d", importDialogId, 0, nullptr, 0,
                                            nullptr),
              -1);
    EXPECT_EQ(dialogs.runs.back().failure, "moves.txt:2: item 47 is not an edit");
    // The refused action counts as used: of three, "click" and "type" are gone and "ok" is never
    // played.
    EXPECT_EQ(script.remaining(), 1u);
}

}  // namespace
