#include "HostCall.h"

namespace moduleState {

SuiteBroker* suiteBroker = nullptr;

}  // namespace moduleState
