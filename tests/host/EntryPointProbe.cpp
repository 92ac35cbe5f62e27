// A module with two entry points, each answering its own result: the
// ordinary name and one of its own. Which answer comes back tells which
// one the host called. It carries no resources; a test adds the property
// list that names one of them.
#include <cstdint>

extern "C" {

__attribute__((visibility("default"))) void PluginMain(int16_t, void*, intptr_t*, int16_t* result)
{
    *result = 1;
}

__attribute__((visibility("default"))) void ProbeEntry(int16_t selector, void*, intptr_t*, int16_t* result)
{
    *result = static_cast<int16_t>(100 + selector);
}
}
