// The Windows host shows no dialog on the desktop: its dialogs run headless,
// as --dialog, --actions and --snapshot drive them.
#include "DesktopDialogs.h"

#include <stdexcept>

DesktopDialogs::DesktopDialogs(ActionScript* script) : script_(script)
{
    throw std::runtime_error("--window is not part of the Windows host; its dialogs run headless "
                             "(--dialog, --actions, --snapshot)");
}

DesktopDialogs::~DesktopDialogs() = default;

void DesktopDialogs::run(ModalDialog&) {}

void DesktopDialogs::view(const Picture&, const std::string&) {}

void DesktopDialogs::alert(const std::string&) {}
