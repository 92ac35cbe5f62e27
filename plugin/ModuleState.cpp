/*
 * Holds the module's shared pointers, null until load or a call sets them.
 */
#include "ModuleState.h"

namespace moduleState {

HostHandle dataHandle = nullptr;
PersistentOptions* persistentOptions = nullptr;
FitsFormatPlugin* livePlugin = nullptr;
void* moduleInstance = nullptr;

}  // namespace moduleState
