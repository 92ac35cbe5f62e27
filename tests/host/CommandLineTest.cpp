// tessary-host's command line: what each option does to it, the mistakes
// by their messages, and that --help and the README list every option of
// the table and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "ModuleThreads.h"
#include "ProgramDirectory.h"

namespace {

// Runs command lines, written as plain strings, through parseCommandLine and checks the kind of
// result, the settings filled in and the text of each mistake. The strings are split at blanks
// into arguments, and tables pair them with a predicate or a message. The last two tests take the
// option names out of the help text and the README and compare them as sets with those of
// commandOptions(), so a new option has to be added in all three places.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// An argument containing a blank cannot be expressed this way. The caller passes a fresh
// CommandLine wherever defaults matter, because the parse fills in the one it is given.
ParsedCommandLine parse(const std::string& arguments, CommandLine& line)
{
    return parseCommandLine(words(arguments), line);
}

TEST(CommandLine, EachOptionSetsWhatItNames)
{
    // Each predicate looks at the option's own setting and often at what it implies or leaves
    // alone: --snapshot also turns the dialog on, while --interactive does not.
    const struct {
        std::string arguments;
        std::function<bool(const CommandLine&)> holds;
    } cases[] = {
        {"import m.fits -o m.png",
         [](const CommandLine& l) {
             return l.command == "import" && l.files == std::vector<std::string>{"m.fits"} && l.output == "m.png" &&
                    !l.batch() && l.traced();
         }},
        {"import m.fits --output=m.png", [](const CommandLine& l) { return l.output == "m.png"; }},
        // The picture on standard output leaves it no trace; its format is --format's.
        {"import m.fits -o - --format pam",
         [](const CommandLine& l) { return l.output == "-" && l.format == PictureFormat::pam && !l.traced(); }},
        {"-q import m.fits -o m.png", [](const CommandLine& l) { return l.quiet && !l.traced(); }},
        {"--quiet import m.fits", [](const CommandLine& l) { return l.quiet; }},
        // After "--" a name with a dash is a file.
        {"import -- -x.fits", [](const CommandLine& l) { return l.files == std::vector<std::string>{"-x.fits"}; }},
        {"import -d out a.fits b.fit -j 3 --skip-existing --format=pam",
         [](const CommandLine& l) {
             return l.batch() && l.outputDirectory == "out" && l.files == std::vector<std::string>{"a.fits", "b.fit"} &&
                    l.jobs == 3 && l.skipExisting && l.format == PictureFormat::pam;
         }},
        {"import a.fits --directory out", [](const CommandLine& l) { return l.batch() && !l.format && l.jobs == 0; }},
        {"import a.fits -d out --jobs " + std::to_string(mostJobs) + " --threads 2",
         [](const CommandLine& l) { return l.jobs == mostJobs && l.threads == 2; }},
        {"--output m.pam import m.fits", [](const CommandLine& l) { return l.output == "m.pam" && !l.dialog; }},
        {"--module x.kvf about", [](const CommandLine& l) { return l.modulePath == "x.kvf" && l.command == "about"; }},
        {"--interactive about", [](const CommandLine& l) { return l.interactive && !l.dialog; }},
        {"--dialog about", [](const CommandLine& l) { return l.dialog && !l.window; }},
        {"--actions a.txt about", [](const CommandLine& l) { return l.actionsPath == "a.txt" && l.dialog; }},
        {"--snapshot s.png about", [](const CommandLine& l) { return l.snapshotPath == "s.png" && l.dialog; }},
        {"--window about", [](const CommandLine& l) { return l.window && l.dialog; }},
        {"--no-transparency about", [](const CommandLine& l) { return !l.transparency; }},
        {"--host-version 2.5 about", [](const CommandLine& l) { return l.hostVersion == "2.5"; }},
        {"about", [](const CommandLine& l) { return l.hostVersion == HOST_FILE_VERSION && l.threads == 0; }},
        {"--no-version-translation --no-internal-name about",
         [](const CommandLine& l) { return !l.versionRecord.withTranslation && !l.versionRecord.withInternalName; }},
        {"--threads 1 about", [](const CommandLine& l) { return l.threads == 1; }},
        {"--threads " + std::to_string(mostModuleThreads) + " about",
         [](const CommandLine& l) { return l.threads == mostModuleThreads; }},
        {"-v about", [](const CommandLine& l) { return l.verbose; }},
        {"--verbose about", [](const CommandLine& l) { return l.verbose; }},
        {"--fault blocks=3 --fault stop=2 about",
         [](const CommandLine& l) { return l.faults.refuseBlocksFrom == 3 && l.faults.stopAtRow == 2; }},
        // Every choice implies the dialog; the numbers are the dialog's to judge.
        {"--stretch sqrtlog --a abc import m.fits",
         [](const CommandLine& l) { return l.choices.stretch == 3 && l.choices.a == "abc" && l.dialog; }},
        {"--black 1 --white 2 import m.fits",
         [](const CommandLine& l) { return l.choices.black == "1" && l.choices.white == "2" && l.dialog; }},
        {"--image 2 --plane 3 import m.fits",
         [](const CommandLine& l) { return l.choices.image == 2 && l.choices.plane == 3 && l.dialog; }},
        {"--depth 16 --nulls transparent --histogram log import m.fits",
         [](const CommandLine& l) {
             // The log histogram is stored as linearHistogram being false.
             return l.choices.depth == 16 && l.choices.transparent == true && l.choices.linearHistogram == false;
         }},
        {"plugins", [](const CommandLine& l) { return l.directory == programDirectory(); }},
        {"plugins /opt/modules", [](const CommandLine& l) { return l.directory == "/opt/modules"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A new object for each case keeps one case's settings from satisfying the next one's
        // predicate.
        CommandLine line;
        const ParsedCommandLine parsed = parse(c.arguments, line);
        // If the parse fails, the message shows why, and the predicate below still runs.
        EXPECT_EQ(parsed.kind, ParsedCommandLine::Kind::run) << parsed.mistake;
        EXPECT_TRUE(c.holds(line));
    }
}

// The position of a name in stretchNames is the number stored as the choice, so reordering the
// names changes what is chosen. For example, sqrtlog is entry 3, as the table above also expects.
TEST(CommandLine, EveryStretchNameChoosesItsEntry)
{
    for (size_t i = 0; i < std::size(stretchNames); ++i) {
        CommandLine line;
        ASSERT_EQ(parse(std::string("--stretch ") + stretchNames[i] + " about", line).kind,
                  ParsedCommandLine::Kind::run);
        EXPECT_EQ(line.choices.stretch, static_cast<int>(i));
    }
}

// Arguments are judged from left to right. In "--help -o" the missing value is never reached, and
// an unknown option after --help does no harm, but one before it is a mistake.
TEST(CommandLine, HelpAndVersionEndTheParseWhereTheyStand)
{
    for (const char* arguments : {"-h", "--help", "import --help --frobnicate", "--help -o"}) {
        CommandLine line;
        EXPECT_EQ(parse(arguments, line).kind, ParsedCommandLine::Kind::help) << arguments;
    }
    for (const char* arguments : {"--version", "import --version --frobnicate"}) {
        CommandLine line;
        EXPECT_EQ(parse(arguments, line).kind, ParsedCommandLine::Kind::version) << arguments;
    }
    // One object serves both parses because only the kind of result is checked.
    CommandLine line;
    EXPECT_EQ(parse("--frobnicate --help", line).kind, ParsedCommandLine::Kind::mistake);
    // After "--" they are files.
    EXPECT_EQ(parse("import -- --help", line).kind, ParsedCommandLine::Kind::run);
}

// The texts are compared whole, so rewording a message means changing it here too. A bad value is
// reported under the spelling typed, as -j in "-j 0", while a wrong combination may use the long
// name: "-j 2" without a directory complains about --jobs.
TEST(CommandLine, MistakesSayWhatIsWrong)
{
    // Limits are tried just outside their range, 0 and mostModuleThreads + 1, and 3x shows that a
    // number with anything behind it is refused. The expected texts are built from the same
    // constants as the arguments, so changing a limit needs no edit here.
    const struct {
        std::string arguments;
        std::string mistake;  // empty: the usage text answers
    } cases[] = {
        {"", ""},
        {"--verbose", ""},
        {"--frobnicate about", "unknown option --frobnicate"},
        {"- about", "unknown option -"},
        {"about -o", "-o needs a value"},
        {"about --stretch", "--stretch needs a value"},
        {"--threads 0 about", "--threads takes a count from 1 to " + std::to_string(mostModuleThreads)},
        {"--threads " + std::to_string(mostModuleThreads + 1) + " about",
         "--threads takes a count from 1 to " + std::to_string(mostModuleThreads)},
        {"--threads 3x about", "--threads takes a count from 1 to " + std::to_string(mostModuleThreads)},
        {"--stretch cubic about", "--stretch takes linear, log, sqrt, sqrtlog or loglog, not \"cubic\""},
        // A later value that is no name is refused even after a good one.
        {"--stretch log --stretch cubic about", "--stretch takes linear, log, sqrt, sqrtlog or loglog, not \"cubic\""},
        {"--depth 12 about", "--depth takes 8 or 16, not \"12\""},
        {"--nulls grey about", "--nulls takes black or transparent, not \"grey\""},
        {"--histogram sqrt about", "--histogram takes linear or log, not \"sqrt\""},
        {"--image 0 about", "--image takes a number from 1, not \"0\""},
        {"--plane x about", "--plane takes a number from 1, not \"x\""},
        {"--fault stop=0 about", "--fault takes suite=NAME, blocks=N or stop=N (N from 1), not \"stop=0\""},
        {"--snapshot s.jpg about", "s.jpg: snapshots are .png files"},
        {"import m.fits -o m.jpg", "m.jpg: use a .png or .pam output"},
        {"import", "bad command line; see --help"},
        {"import --", "bad command line; see --help"},
        {"import m.fits --quiet=yes", "--quiet takes no value"},
        {"import m.fits --frobnicate=1", "unknown option --frobnicate"},
        {"import a.fits b.fits", "import takes one FILE, or several with -d DIR"},
        {"import a.fits -j 2", "--jobs is for a batch (-d DIR)"},
        {"import a.fits --skip-existing -o a.png", "--skip-existing is for a batch (-d DIR)"},
        {"import a.fits --format pam", "--format is for -d DIR and -o -; the extension of -o OUT names its format"},
        {"import a.fits --format pam -o a.png", "--format is for -d DIR and -o -; the extension of -o OUT names its format"},
        {"import a.fits -d out --format jpeg", "--format takes png or pam, not \"jpeg\""},
        {"import a.fits -d out -j 0", "-j takes a count from 1 to " + std::to_string(mostJobs)},
        {"import a.fits -d out -o a.png", "-o and -d: one or the other"},
        {"import a.fits -d out --window", "--window is for one file, not a batch (-d)"},
        {"import a.fits -d out --snapshot s.png", "--snapshot is for one file, not a batch (-d)"},
        {"import a.fits -d out -v", "--verbose adds to the trace, which a batch (-d) does not print"},
        {"about more", "bad command line; see --help"},
        {"plugins a b", "bad command line; see --help"},
        {"convert m.fits", "bad command line; see --help"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        CommandLine line;
        const ParsedCommandLine parsed = parse(c.arguments, line);
        // Not fatal, so that the message is compared even when the kind is wrong.
        EXPECT_EQ(parsed.kind, ParsedCommandLine::Kind::mistake);
        EXPECT_EQ(parsed.mistake, c.mistake);
    }
}

// Empty lines are kept as empty strings, and a last line without a newline still counts.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// The option names a text spells at a place: words that start with a dash
// and a letter, less backquotes and commas.
std::set<std::string> optionNamesIn(const std::string& text)
{
    std::set<std::string> names;
    // Taken by value because the word is edited in place.
    for (std::string word : words(text)) {
        word.erase(std::remove_if(word.begin(), word.end(), [](char c) { return c == '`' || c == ','; }), word.end());
        // The position of the first character that is no dash is also the number of dashes: 1 for
        // -o, 2 for --output, 0 for an ordinary word. A word of dashes alone gives npos, which the
        // upper bound of 2 rejects before the word is indexed.
        const size_t letter = word.find_first_not_of('-');
        // The cast matters because isalpha is undefined for negative char values, which bytes
        // beyond ASCII may be.
        if (letter > 0 && letter <= 2 && letter < word.size() && std::isalpha(static_cast<unsigned char>(word[letter])))
            names.insert(word);
    }
    return names;
}

// Short and long spellings go into one set, so a text that lists only one of an option's names
// does not match.
std::set<std::string> tableNames()
{
    std::set<std::string> names;
    for (const CommandOption& option : commandOptions())
        names.insert(option.names.begin(), option.names.end());
    return names;
}

TEST(CommandLine, HelpListsEveryOptionAtTheStartOfARow)
{
    std::set<std::string> listed;
    for (const std::string& line : lines(usageText())) {
        // A row names its options from the third column; its text starts in
        // the 22nd, or two blanks after options that reach it.
        if (line.rfind("  -", 0) != 0)
            continue;
        // Positions 20 and 21 are read below, so a shorter row has to end the test here.
        ASSERT_GT(line.size(), 21u) << line;
        const bool inColumn = line[20] == ' ';
        // The search starts at 2 to pass over the row's own indent. If no double blank follows,
        // end is npos and end + 2 wraps round to 1, which is a blank of that indent, so the check
        // below fails instead of reading past the line.
        const size_t end = inColumn ? 20 : line.find("  ", 2);
        EXPECT_NE(line[inColumn ? 21 : end + 2], ' ') << line;
        // Only the part before the description is searched; an option merely mentioned in
        // another's description does not count as listed.
        for (const std::string& name : optionNamesIn(line.substr(0, end)))
            listed.insert(name);
    }
    // Comparing whole sets finds both an option missing from the help and one listed there that
    // the table lacks.
    EXPECT_EQ(listed, tableNames());
}

// The README's option tables: rows whose first cell starts with an option.
TEST(CommandLine, TheReadmeListsEveryOptionAndNoOther)
{
    std::ifstream readme(FITS_README);
    ASSERT_TRUE(readme) << FITS_README;
    std::stringstream text;
    text << readme.rdbuf();
    std::set<std::string> listed;
    // Stays empty if no row describes --stretch, and then the last comparison fails.
    std::string stretchRow;
    for (const std::string& line : lines(text.str())) {
        if (line.rfind("| `-", 0) != 0)
            continue;
        // The cell starts after the leading bar and blank, and the 2 taken off the position turns
        // it into a length. In "| `-q`, `--quiet` | text" the separator is found at 17, which
        // leaves 15 characters, "`-q`, `--quiet`". The bars between the stretch names do not end
        // the cell early, since no blanks stand around them.
        const std::string cell = line.substr(2, line.find(" | ") - 2);
        for (const std::string& name : optionNamesIn(cell))
            listed.insert(name);
        // The whole cell is kept, because its list of values is compared below as well as its
        // option name.
        if (cell.rfind("`--stretch ", 0) == 0)
            stretchRow = cell;
    }
    EXPECT_EQ(listed, tableNames());
    // The stretch names as the command line takes them.
    std::string names;
    // A bar inside a Markdown table cell is written with a backslash, or it would end the cell.
    // The names are joined in table order, giving linear\|log\|sqrt\|sqrtlog\|loglog, so the
    // README must keep that order too.
    for (const char* name : stretchNames)
        names += (names.empty() ? "" : "\\|") + std::string(name);
    EXPECT_EQ(stretchRow, "`--stretch " + names + "`");
}

}  // namespace
