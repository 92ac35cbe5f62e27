// A host without the window toolkit shows no dialog on the desktop: its
// dialogs run headless, as --dialog, --actions and --snapshot drive them.
#include "DesktopDialogs.h"

#include <stdexcept>
#include <string>

namespace {

#ifdef _WIN32
constexpr char thisHost[] = "the Windows host";
#else
constexpr char thisHost[] = "a host built without FLTK";
#endif

}  // namespace

DesktopDialogs::DesktopDialogs(ActionScript* script) : script_(script)
{
    throw std::runtime_error(std::string("--window is not part of ") + thisHost +
                             "; its dialogs run headless (--dialog, --actions, --snapshot)");
}

DesktopDialogs::~DesktopDialogs() = default;

void DesktopDialogs::run(ModalDialog&) {}

void DesktopDialogs::view(const Picture&, const std::string&) {}

void DesktopDialogs::alert(const std::string&) {}
