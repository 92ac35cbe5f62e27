#include "ModuleState.h"

namespace moduleState {

SuiteBroker* suiteBroker = nullptr;
HostHandle dataHandle = nullptr;
PersistentOptions* persistentOptions = nullptr;
bool freshLoad = true;
void* moduleInstance = nullptr;

}  // namespace moduleState
