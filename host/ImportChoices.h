// Choices for the import dialog given on the command line. The host makes
// them as a user would, through the dialog's own items, so the dialog's
// logic decides what they mean.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "UserAction.h"

class ActionScript;

// The stretch functions' names on the command line, in the order of the
// dialog's stretch list, whose entries they choose: a function the dialog
// lists needs its name here.
inline constexpr const char* stretchNames[] = {"linear", "log", "sqrt", "sqrtlog", "loglog"};
// The names as a sentence lists them: "linear, log, ... or loglog".
std::string stretchNameList();

struct ImportChoices {
    std::optional<int> stretch;  // entry of the stretch list, the index of its name
    std::optional<std::string> a;
    std::optional<std::string> black;
    std::optional<std::string> white;
    std::optional<int> image;  // numbered from 1, as the list shows them
    std::optional<int> plane;
    std::optional<int> depth;         // 8 or 16
    std::optional<bool> transparent;  // undefined pixels transparent or black
    std::optional<bool> linearHistogram;

    bool any() const;
    // Adds the actions to the script, in an order that keeps later
    // choices: the plane first, then the stretch and a (both move the
    // levels), then the levels with Apply, then the output options. Each
    // names its option in what it reports. A choice that is moot for the
    // file (a for the linear stretch, null values where no pixel can be
    // transparent) is left out with a note; one the dialog refuses ends
    // the run with the reason, a number its edit would not take among
    // them. The plane is the image list's entry that names the image and
    // plane numbers. transparencyPlane: whether the host offers the module
    // a transparency plane.
    void addTo(ActionScript& script, bool transparencyPlane) const;
};

// Takes one option and its value into the choices; answers false, with
// the reason in error, when the value is not one the option takes, and
// leaves error empty when the option is not a choice at all. The numbers
// of a, black and white are the dialog's to judge, as it is played.
bool parseImportChoice(const std::string& option, const std::string& value, ImportChoices& choices,
                       std::string& error);
