/*
 * Turns the program's arguments into a CommandLine and composes the help and version texts. One
 * option table, built on first use, serves both the parse and the help. parseCommandLine looks
 * each option up by its spelling and hands the value to the entry's take function, which writes
 * into the CommandLine or answers a refusal; everything else becomes an operand. The command and
 * the combinations of options are judged only after the last argument, so options may stand in any
 * order. Refusals travel as plain strings, an empty one meaning success, until mistake() wraps
 * them.
 */
#include "CommandLine.h"

#include <cstdlib>

#include "ModuleThreads.h"
#include "ModuleVersion.h"
#include "ProgramDirectory.h"

namespace {

using Group = CommandOption::Group;

// Commands have no table as the options do: this text and the comparisons at the end of
// parseCommandLine must be changed together. usageText puts the option rows between this and
// usageTail.
const char usageHead[] =
    "usage: tessary-host [options] about\n"
    "       tessary-host [options] import FILE [-o OUT.png|OUT.pam|-]\n"
    "       tessary-host [options] import FILE... -d DIR\n"
    "       tessary-host plugins [DIR]\n"
    "\n"
    "Loads the FITS import module and drives it through its selectors as the\n"
    "image editor does, printing the result of every call and every alert.\n"
    "\n"
    "commands:\n"
    "  about              ask the module for its about box (selector 0), which it\n"
    "                     shows to a user (--dialog or --window)\n"
    "  import FILE        open, read and finish FILE (selectors 1 to 4) and, with -o,\n"
    "                     write the picture received (.png or .pam, by extension);\n"
    "                     the module is the one beside this program whose property\n"
    "                     list declares FILE's extension (case ignored): the last\n"
    "                     one, or the one before a compression suffix .gz, .fz, .Z;\n"
    "                     with -d, each FILE into DIR, several at once (-j)\n"
    "  plugins [DIR]      list the modules in DIR (default: beside this program) by\n"
    "                     their property lists, without loading them\n";

// For an import, 0, 1 and 2 are the values of ImportOutcome::exitCode, so a change of meaning
// there has to be repeated here by hand.
const char usageTail[] =
    "\n"
    "Options come anywhere, a long one's value also after \"=\" (--output=OUT);\n"
    "after \"--\" every argument is a FILE, \"-x.fits\" among them.\n"
    "\n"
    "exit status:\n"
    "  0    success: the picture written (-d: every file written or skipped); for\n"
    "       about, the box was shown and closed\n"
    "  1    the module answered an error (-d: a file failed), each said in one\n"
    "       line on stderr: \"tessary-host: FILE: reason\"\n"
    "  2    the host could not go on: the command line, a file it cannot open or\n"
    "       write, the module, the display, or a choice or action the dialog refused\n"
    "  129, 130, 143\n"
    "       ended by SIGHUP, SIGINT or SIGTERM, the temporary file removed\n";

// What --help says before the options of a group.
const char* groupHeading(Group group)
{
    // There is no default case, so a compiler can warn when a new Group has no heading. The return
    // after the switch serves only a value outside the enumerators.
    switch (group) {
    case Group::general: return "\noptions:\n";
    case Group::choice:
        return "\n"
               "choices made in the import dialog, as a user would make them (each implies\n"
               "--dialog; after them, and after any --actions, the host presses OK unless\n"
               "--window leaves that to the person). One that changes nothing for the file\n"
               "is left out with a note; one the dialog refuses ends the run:\n";
    case Group::fault: return "\nfailures the host plays, to try a module's own failure paths (repeatable):\n";
    // These options get no title, only the blank line that sets them off from the group before.
    case Group::other: return "\n";
    }
    return "";
}

// Options are listed in a column this wide after their indent; a longer
// one takes two blanks before its text.
constexpr size_t optionColumn = 19;
// An array and not a pointer, because helpRow takes its length as sizeof indent - 1, which is 2
// without the terminator.
constexpr char indent[] = "  ";

// The size is tested first because size() - 4 would wrap round for a shorter path. Case counts:
// "a.png" passes and "a.PNG" does not.
bool hasPngExtension(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

// The answer of a Take that accepted its value. It is a std::string and not "", because a lambda
// with several returns, such as the one in count, needs the same type from each.
std::string nothing()
{
    return std::string();
}

// The pointer to member picks the field and the CommandLine arrives only at the call, so the
// static table is tied to no particular one. An option given twice keeps its last value, and an
// empty value ("--output=") leaves the field as if the option had not been given.
CommandOption::Take text(std::string CommandLine::*field)
{
    return [field](CommandLine& line, const std::string&, const std::string& value) {
        line.*field = value;
        return nothing();
    };
}

// value is what the option sets, not the field's default: --no-transparency passes false for a
// field that starts out true. The lambda ignores its own value argument, since the parser refuses
// one for a flag.
CommandOption::Take flag(bool CommandLine::*field, bool value)
{
    return [field, value](CommandLine& line, const std::string&, const std::string&) {
        line.*field = value;
        return nothing();
    };
}

// Serves every option of the choice group: the spelling is passed on, so parseImportChoice can
// tell them apart. Only the text left in error decides whether the value counts as accepted.
std::string choice(CommandLine& line, const std::string& option, const std::string& value)
{
    std::string error;
    parseImportChoice(option, value, line.choices, error);
    return error;
}

// Each --fault adds to the same line.faults, so the option can be repeated. As in choice, an empty
// error means accepted.
std::string fault(CommandLine& line, const std::string&, const std::string& value)
{
    std::string error;
    parseHostFault(value, line.faults, error);
    return error;
}

// A count from 1 to most, into the field.
CommandOption::Take count(int CommandLine::*field, int most)
{
    return [field, most](CommandLine& line, const std::string& option, const std::string& value) {
        // strtol leaves end at the start when it finds no number and at the first character it
        // cannot use otherwise, so both "" and "8x" are refused below. A number too big for long
        // comes back as the largest or smallest long and fails the range test.
        char* end = nullptr;
        const long number = std::strtol(value.c_str(), &end, 10);
        if (end == value.c_str() || *end != '\0' || number < 1 || number > most)
            return option + " takes a count from 1 to " + std::to_string(most);
        // The range test has already bounded the number, so the cast loses nothing. It also keeps
        // out 0, which in these fields means that the option was not given.
        line.*field = static_cast<int>(number);
        return nothing();
    };
}

// Compares with the names pictureFormatName gives, so the accepted words follow that function,
// while the refusal's text is fixed here. line.format stays empty until a name matches, which lets
// checkImport tell a given format from the default.
std::string format(CommandLine& line, const std::string& option, const std::string& value)
{
    for (PictureFormat format : {PictureFormat::png, PictureFormat::pam}) {
        if (value == pictureFormatName(format)) {
            line.format = format;
            return nothing();
        }
    }
    return option + " takes png or pam, not \"" + value + "\"";
}

// Each entry holds its spellings, forms, group, whether it implies --dialog, and its take
// function. Options of one group must stay together, since usageText prints a heading at each
// change of group. The value of the first form decides whether the parser expects a value. A form
// with an empty text must have one with a text after it, or its spelling never reaches the help.
std::vector<CommandOption> makeOptions()
{
    // Lets the entries below say dialog or !dialog where a bare true or false would tell the
    // reader nothing.
    constexpr bool dialog = true;  // the option implies --dialog
    return {
        {{"-o", "--output"},
         {{"OUT", "where import writes the picture, - for standard output (no\n"
                  "trace then); written atomically, so a failed import leaves\n"
                  "no file and never a half picture, through a symbolic link\n"
                  "to its target, with an existing file's permissions"}},
         Group::general, !dialog, text(&CommandLine::output)},
        {{"-d", "--directory"},
         {{"DIR", "import every FILE into DIR/NAME.png (or .pam), NAME the\n"
                  "file's name less its format extension and compression\n"
                  "suffix; one line on stderr per failure, then the count of\n"
                  "files written, failed and skipped"}},
         Group::general, !dialog, text(&CommandLine::outputDirectory)},
        {{"--format"}, {{"png|pam", "the pictures' format for -d and -o - (default png)"}}, Group::general, !dialog, format},
        {{"-j", "--jobs"},
         {{"N", "imports -d runs at once, each in a process of its own\n"
                "(default: one per processor, at most one per file)"}},
         Group::general, !dialog, count(&CommandLine::jobs, mostJobs)},
        {{"--skip-existing"},
         {{"", "with -d, leave the pictures that exist alone"}},
         Group::general, !dialog, flag(&CommandLine::skipExisting, true)},
        {{"-q", "--quiet"},
         {{"", "print nothing on stdout and no progress; errors still go to\n"
               "stderr"}},
         Group::general, !dialog, flag(&CommandLine::quiet, true)},
        {{"--module"},
         {{"PATH", "the module to load (default: for import, chosen by extension;\n"
                   "for about, FitsFormat.kvf beside this program)"}},
         Group::general, !dialog, text(&CommandLine::modulePath)},
        {{"--interactive"},
         {{"", "run with the user: the module may show alerts, but no dialog"}},
         Group::general, !dialog, flag(&CommandLine::interactive, true)},
        {{"--dialog"},
         {{"", "run with the user and show the module's dialogs to a user\n"
               "who presses OK at once, unless --actions says otherwise"}},
         Group::general, dialog, flag(&CommandLine::dialog, true)},
        {{"--actions"},
         {{"FILE", "what the user does in the dialogs, one action per line:\n"
                   "  choose ITEM \"TEXT\"|INDEX   type ITEM \"TEXT\"   click ITEM\n"
                   "  check ITEM   uncheck ITEM   press|drag|release|move ITEM X Y\n"
                   "  step ITEM N   snapshot FILE.png   ok   cancel\n"
                   "(items by number, points in the item's pixels; implies --dialog)"}},
         Group::general, dialog, text(&CommandLine::actionsPath)},
        {{"--snapshot"},
         {{"OUT.png", "the dialog as it looks just before it ends (implies --dialog)"}},
         Group::general, dialog, text(&CommandLine::snapshotPath)},
        {{"--window"},
         {{"", "show the dialogs in windows on the X display, to the person\n"
               "at the screen (after any --actions); without -o, an import's\n"
               "picture opens in a viewer (implies --dialog)"}},
         Group::general, dialog, flag(&CommandLine::window, true)},

        {{"--image"}, {{"I", ""}}, Group::choice, dialog, choice},
        {{"--plane"}, {{"P", "the entry \"Image I, Plane P\" of the image list"}}, Group::choice, dialog, choice},
        {{"--stretch"}, {{"F", stretchNameList()}}, Group::choice, dialog, choice},
        {{"--a"}, {{"A", "the a of the stretch function"}}, Group::choice, dialog, choice},
        {{"--black"}, {{"B", ""}}, Group::choice, dialog, choice},
        {{"--white"}, {{"W", "the levels, typed into their edits, then Apply"}}, Group::choice, dialog, choice},
        {{"--depth"}, {{"8|16", "the channels"}}, Group::choice, dialog, choice},
        {{"--nulls"}, {{"black|transparent", "how undefined pixels are delivered"}}, Group::choice, dialog, choice},
        {{"--histogram"}, {{"linear|log", "the histogram's y axis"}}, Group::choice, dialog, choice},

        {{"--fault"},
         {{"suite=NAME", "the suite broker answers that it has no suite NAME"},
          {"blocks=N", "the broker refuses memory blocks from its N-th request on"},
          {"stop=N", "the host stops the import as the N-th row arrives (rows of\n"
                     "every plane counted, the transparency plane's after the\n"
                     "grey's)"}},
         Group::fault, !dialog, fault},

        {{"--no-transparency"},
         {{"", "do not offer the module a transparency plane"}},
         Group::other, !dialog, flag(&CommandLine::transparency, false)},
        {{"--host-version"},
         {{"TEXT", "the FileVersion in the host's version record (default " HOST_FILE_VERSION ")"}},
         Group::other, !dialog, text(&CommandLine::hostVersion)},
        {{"--no-version-translation"},
         {{"", "leave the translation entry out of the version record"}},
         Group::other, !dialog,
         [](CommandLine& line, const std::string&, const std::string&) {
             // This switch lies inside versionRecord, where a pointer to a bool member of
             // CommandLine cannot reach, so the entry has a lambda of its own in place of flag().
             line.versionRecord.withTranslation = false;
             return nothing();
         }},
        {{"--no-internal-name"},
         {{"", "leave the InternalName entry out of the version record"}},
         Group::other, !dialog,
         [](CommandLine& line, const std::string&, const std::string&) {
             line.versionRecord.withInternalName = false;
             return nothing();
         }},
        {{"--threads"},
         {{"N", "worker threads for the module's passes over the plane and for\n"
                "the PNG encoder (default: one per processor, shared among the\n"
                "jobs of -d); the picture is the same whatever the count"}},
         Group::other, !dialog, count(&CommandLine::threads, mostModuleThreads)},
        {{"-v", "--verbose"},
         {{"", "also print suites acquired and released"}},
         Group::other, !dialog, flag(&CommandLine::verbose, true)},
        {{"-h", "--help"}, {{"", "show this text"}}, Group::other, !dialog, flag(&CommandLine::help, true)},
        {{"--version"}, {{"", "show the version"}}, Group::other, !dialog, flag(&CommandLine::version, true)},
    };
}

// Only a whole spelling matches: neither a shortened "--out" nor joined letters such as "-qv" are
// found. The pointer stays valid until the program ends, because the table is static and never
// changed.
const CommandOption* findOption(const std::string& name)
{
    for (const CommandOption& option : commandOptions())
        for (const std::string& spelling : option.names)
            if (spelling == name)
                return &option;
    return nullptr;
}

// One row of --help: the option's spellings and value, then its text,
// whose further lines keep to the text's column.
std::string helpRow(const std::string& left, const std::string& text)
{
    std::string row = indent + left;
    // "-q, --quiet" has 11 characters and gets 8 blanks, so its text starts after 21 with the
    // indent. "-d, --directory DIR" has 19, which is not below the column width, so it gets two
    // blanks and its first line starts after 23; its further lines still start after 21.
    row += left.size() < optionColumn ? std::string(optionColumn - left.size(), ' ') : std::string(2, ' ');
    const std::string textIndent = std::string(sizeof indent - 1 + optionColumn, ' ');
    for (size_t at = 0;;) {
        const size_t end = text.find('\n', at);
        // On the last line end is npos, and substr cuts the oversized count down to what is left.
        // The return comes before the indent is added, so no stray blanks follow the row.
        row += text.substr(at, end - at) + "\n";
        if (end == std::string::npos)
            return row;
        at = end + 1;
        row += textIndent;
    }
}

}  // namespace

const std::vector<CommandOption>& commandOptions()
{
    // Built at the first call and kept until the program ends, which is what the references and
    // pointers handed out rest on.
    static const std::vector<CommandOption> options = makeOptions();
    return options;
}

std::string usageText()
{
    std::string usage = usageHead;
    // --image has a form without a text, so "--image I " is kept here and the next option's row
    // begins "--image I --plane P". It is cleared once a row is written, so that later rows do not
    // repeat it.
    std::string shared;  // the spellings of options that share the next row
    for (size_t i = 0; i < commandOptions().size(); ++i) {
        const CommandOption& option = commandOptions()[i];
        // A heading comes before the first option and wherever the group differs from the previous
        // entry's, hence the loop by index.
        if (i == 0 || commandOptions()[i - 1].group != option.group)
            usage += groupHeading(option.group);
        std::string names;
        for (const std::string& name : option.names)
            names += (names.empty() ? "" : ", ") + name;
        // An option with several forms gets a row for each, its spellings repeated: "--fault
        // suite=NAME", then "--fault blocks=N".
        for (const CommandOption::Form& form : option.forms) {
            const std::string left = shared + names + (form.value.empty() ? "" : " " + form.value);
            if (form.text.empty()) {
                shared = left + " ";
                continue;
            }
            shared.clear();
            usage += helpRow(left, form.text);
        }
    }
    return usage + usageTail;
}

std::string versionText()
{
    return std::string("tessary-host ") + projectVersion + "\n";
}

namespace {

ParsedCommandLine mistake(std::string what)
{
    return {ParsedCommandLine::Kind::mistake, std::move(what)};
}

// What import's files and outputs allow, once every option is read.
ParsedCommandLine checkImport(CommandLine& line)
{
    // Names one option for the message, --jobs ahead of --skip-existing when both are given.
    // Comparing jobs with 0 works because count never stores a 0.
    const char* batchOnly = line.jobs != 0 ? "--jobs" : line.skipExisting ? "--skip-existing" : nullptr;
    if (!line.batch()) {
        // The caller has made sure of at least one file. Several are a batch only with -d, and a
        // single file with -d is a batch too.
        if (line.files.size() > 1)
            return mistake("import takes one FILE, or several with -d DIR");
        if (batchOnly != nullptr)
            return mistake(std::string(batchOnly) + " is for a batch (-d DIR)");
        // Without -o the output is empty, which also differs from "-", so --format alone is
        // refused as well.
        if (line.format && line.output != standardOutputName)
            return mistake("--format is for -d DIR and -o -; the extension of -o OUT names its format");
        // FileImportRun::run takes the format from the extension without testing that there is
        // one, so an unknown extension has to be stopped here.
        if (!line.output.empty() && line.output != standardOutputName && !pictureFormatKnown(line.output))
            return mistake(line.output + ": use a .png or .pam output");
        return {};
    }
    // From here on the line is a batch. Even "-o -" is refused with it, since any output that is
    // not empty counts.
    if (!line.output.empty())
        return mistake("-o and -d: one or the other");
    // Only the window and the snapshot are ruled out; --dialog, --actions and the choices may go
    // with a batch. With both given, the message names --window.
    if (line.window || !line.snapshotPath.empty())
        return mistake(std::string(line.window ? "--window" : "--snapshot") + " is for one file, not a batch (-d)");
    if (line.verbose)
        return mistake("--verbose adds to the trace, which a batch (-d) does not print");
    return {};
}

}  // namespace

// Values go into line as they are met, so after a mistake it is partly filled and only Kind::run
// leaves it fit for use. It is expected to arrive with its defaults, since options that are not
// given leave their fields untouched.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, CommandLine& line)
{
    std::vector<std::string> positional;
    bool operandsOnly = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first "--" is dropped. A second one finds operandsOnly set and becomes an
        // operand like any other.
        if (!operandsOnly && argument == "--") {
            operandsOnly = true;
            continue;
        }
        // An empty argument counts as an operand. A lone "-" does not and ends as an unknown
        // option; as the value of -o it is consumed further down and never gets here.
        if (operandsOnly || argument.empty() || argument[0] != '-') {
            positional.push_back(argument);
            continue;
        }
        // --name=value
        const size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        // Only an argument starting with "--" is split, at its first "=": "--output=a=b.png" gives
        // the name "--output" and the value "a=b.png". Otherwise equals is npos and the name is
        // the whole argument, so "-o=x" is an unknown option.
        const std::string name = argument.substr(0, equals);
        const CommandOption* option = findOption(name);
        if (option == nullptr)
            return mistake("unknown option " + name);
        std::string value;
        if (equals != std::string::npos) {
            // An "=" is enough to be refused, even with nothing after it: "--quiet=" is a mistake.
            if (!option->takesValue())
                return mistake(name + " takes no value");
            value = argument.substr(equals + 1);
        } else if (option->takesValue()) {
            if (i + 1 >= arguments.size())
                return mistake(name + " needs a value");
            // Takes the next argument whatever it looks like, so "-o -" works and "-o --help"
            // names a file. Advancing i keeps the loop from reading it again as an option or
            // operand.
            value = arguments[++i];
        }
        // Passes the spelling the user typed, so a refusal that quotes the option shows "-j" or
        // "--jobs" as it was given.
        const std::string refused = option->take(line, name, value);
        if (!refused.empty())
            return mistake(refused);
        if (option->impliesDialog)
            line.dialog = true;
        // Tested after every option, so the first problem or request wins: "--help --bogus" shows
        // the help, while "--bogus --help" is a mistake. No command is needed for either request.
        if (line.help)
            return {ParsedCommandLine::Kind::help, std::string()};
        if (line.version)
            return {ParsedCommandLine::Kind::version, std::string()};
    }
    // The empty text tells the caller that there is nothing more exact to say than the usage.
    if (positional.empty())
        return mistake(std::string());
    line.command = positional[0];
    // Applies to every command, and comes before the command itself is recognised.
    if (!line.snapshotPath.empty() && !hasPngExtension(line.snapshotPath))
        return mistake(line.snapshotPath + ": snapshots are .png files");
    if (line.command == "about" && positional.size() == 1)
        return {};
    if (line.command == "plugins" && positional.size() <= 2) {
        // The program's own directory is looked up only when no DIR was given.
        line.directory = positional.size() == 2 ? positional[1] : programDirectory();
        return {};
    }
    if (line.command == "import" && positional.size() >= 2) {
        line.files.assign(positional.begin() + 1, positional.end());
        return checkImport(line);
    }
    // Reached by an unknown command and also by a known one with the wrong number of operands,
    // such as "import" without a FILE.
    return mistake("bad command line; see --help");
}
