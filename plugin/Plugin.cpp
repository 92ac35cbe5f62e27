#include "Plugin.h"

#include "SuiteRef.h"

bool Plugin::showAbout(AboutParams*)
{
    return true;
}

Plugin::~Plugin()
{
    releaseHostSuites();
}
