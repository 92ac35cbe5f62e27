#include "Plugin.h"

#include "ModuleState.h"
#include "SuiteRef.h"

bool Plugin::showAbout(AboutParams*)
{
    return true;
}

Plugin::~Plugin()
{
    // An about box's object may end while an import still uses the suites.
    if (moduleState::livePlugin == nullptr)
        releaseHostSuites();
}
