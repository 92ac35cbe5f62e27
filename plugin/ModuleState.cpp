#include "ModuleState.h"

namespace moduleState {

SuiteBroker* suiteBroker = nullptr;
HostHandle dataHandle = nullptr;
PersistentOptions* persistentOptions = nullptr;
FitsFormatPlugin* livePlugin = nullptr;
void* moduleInstance = nullptr;

}  // namespace moduleState
