#include "ImportChoices.h"

#include <cctype>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <utility>

#include "ActionScript.h"
#include "ModalDialog.h"
#include "ModuleDialogs.h"

namespace {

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

// Where the run of digits that starts at `at` ends; `at` when none starts there.
size_t digitsEnd(const std::string& text, size_t at)
{
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The runs of digits in a text, in order: "Image 2, Plane 3" holds "2" and "3".
std::vector<std::string> digitRuns(const std::string& text)
{
    std::vector<std::string> runs;
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t end = digitsEnd(text, at);
        if (end > at)
            runs.push_back(text.substr(at, end - at));
        at = end;
    }
    return runs;
}

// The text with its runs of digits replaced by numbers, in order.
std::string respelled(const std::string& text, const std::vector<std::string>& numbers)
{
    std::string spelled;
    size_t next = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = digitsEnd(text, at);
        if (end == at) {
            spelled += text[at++];
            continue;
        }
        spelled += next < numbers.size() ? numbers[next++] : text.substr(at, end - at);
        at = end;
    }
    return spelled;
}

// Chooses the entry of the image list that names the image and the plane
// by their numbers, as the list spells them. A file without it has the
// run end, naming the entry as the list would.
ActionScript::Preparation entryNaming(const std::string& option, const std::vector<std::string>& numbers)
{
    return [option, numbers](ModalDialog& dialog, UserAction& choose) {
        DialogList* list = listOf(dialog, importItem::planeList);
        if (list == nullptr || list->count() == 0)
            return;  // the dialog refuses the choice itself
        for (int32_t i = 0; i < list->count(); ++i) {
            if (digitRuns(list->at(i).text) == numbers) {
                choose.entryIndex = i;
                return;
            }
        }
        throw ActionError(option + ": the file has no \"" + respelled(list->at(0).text, numbers) + "\"");
    };
}

// A number typed into an edit, which the edit's own reading of text judges
// before it is typed, whether the edit is open or not.
ActionScript::Preparation takenBy(int edit, const std::string& option, const std::string& value)
{
    return [edit, option, value](ModalDialog& dialog, UserAction&) {
        DialogItem* found = dialog.findItem(edit);
        if (found != nullptr && found->kind == ItemKind::edit && !found->takesText(value))
            throw ActionError(option + " takes a decimal number, not \"" + value + "\"");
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

}  // namespace

std::string stretchNameList()
{
    std::string list;
    const size_t count = std::size(stretchNames);
    for (size_t i = 0; i < count; ++i)
        list += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + stretchNames[i];
    return list;
}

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
        script.add(action(UserAction::Kind::choose, importItem::planeList, option), nullptr,
                   entryNaming(option, {std::to_string(image.value_or(1)), std::to_string(plane.value_or(1))}));
    }
    if (stretch) {
        UserAction choose =
            action(UserAction::Kind::choose, importItem::stretchList, std::string("--stretch ") + stretchNames[*stretch]);
        choose.entryIndex = *stretch;
        script.add(choose);
    }
    if (a) {
        std::string option = "--a " + *a;
        script.add(action(UserAction::Kind::type, importItem::stretchA, option, *a),
                   judged(option,
                          [](ModalDialog& dialog) {
                              if (enabled(dialog, importItem::stretchA))
                                  return Verdict{};
                              DialogList* list = listOf(dialog, importItem::stretchList);
                              const ListEntry* shown = list != nullptr ? list->selected() : nullptr;
                              return mootBecause("the stretch \"" + (shown != nullptr ? shown->text : std::string()) +
                                                 "\" takes no a");
                          }),
                   takenBy(importItem::stretchA, "--a", *a));
    }
    // The dialog refuses a black above the white level in force, so black
    // is typed again once the new white stands.
    std::string blackOption = black ? "--black " + *black : std::string();
    std::string whiteOption = white ? "--white " + *white : std::string();
    auto typeBlack = [&] {
        script.add(action(UserAction::Kind::type, importItem::blackEdit, blackOption, *black), nullptr,
                   takenBy(importItem::blackEdit, "--black", *black));
    };
    if (black)
        typeBlack();
    if (white)
        script.add(action(UserAction::Kind::type, importItem::whiteEdit, whiteOption, *white), nullptr,
                   takenBy(importItem::whiteEdit, "--white", *white));
    if (black && white)
        typeBlack();
    if (black || white)
        script.add(
            action(UserAction::Kind::click, importItem::apply, blackOption + (black && white ? " " : "") + whiteOption));
    if (depth) {
        std::string option = "--depth " + std::to_string(*depth);
        script.add(action(UserAction::Kind::check, *depth == 8 ? importItem::eightBit : importItem::sixteenBit, option),
                   judged(option, [](ModalDialog& dialog) {
                       // Only a host that takes 8 bits alone has the dialog disable 16 bits.
                       return enabled(dialog, importItem::sixteenBit)
                                  ? Verdict{}
                                  : refusedBecause("this host takes 8-bit pictures only");
                   }));
    }
    if (transparent) {
        std::string option = std::string("--nulls ") + (*transparent ? "transparent" : "black");
        script.add(action(UserAction::Kind::check, *transparent ? importItem::transparentNulls : importItem::blackNulls,
                          option),
                   judged(option, [transparencyPlane](ModalDialog& dialog) {
                       if (!enabled(dialog, importItem::blackNulls) && !enabled(dialog, importItem::transparentNulls))
                           return mootBecause(transparencyPlane ? "the plane has no undefined pixels"
                                                                : "the host takes no transparency plane");
                       // Black stays open; transparency closes only for a host without it at 16 bits.
                       if (!enabled(dialog, importItem::transparentNulls))
                           return refusedBecause("this host takes no transparency plane with 16-bit pictures");
                       return Verdict{};
                   }));
    }
    if (linearHistogram)
        script.add(action(UserAction::Kind::check, *linearHistogram ? importItem::linearAxis : importItem::logarithmicAxis,
                          std::string("--histogram ") + (*linearHistogram ? "linear" : "log")));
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
        for (size_t i = 0; i < std::size(stretchNames); ++i) {
            if (value == stretchNames[i]) {
                choices.stretch = static_cast<int>(i);
                return true;
            }
        }
        return refuse(stretchNameList().c_str());
    }
    if (option == "--a" || option == "--black" || option == "--white") {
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
