// The options record the module keeps in the host's data word, as the host
// holds it between calls.
#pragma once

#include <cstring>

#include "PersistentOptions.h"
#include "PluginHost.h"

// The record the data word names; all zero when the data word is 0.
inline PersistentOptions optionsIn(const PluginHost& host)
{
    const auto* record = reinterpret_cast<const HostHandleRecord*>(host.dataWord);
    PersistentOptions options{};
    if (record != nullptr && record->bytes.size() >= sizeof options)
        std::memcpy(&options, record->bytes.data(), sizeof options);
    return options;
}
