// Failures a person asks the host for on its command line, so that a
// module's own failure paths can be tried: suites the broker refuses,
// memory blocks it refuses from the N-th request on, and a stop the host
// answers when the module delivers the N-th row.
#pragma once

#include <string>
#include <vector>

class PluginHost;

struct HostFaults {
    // Answered as suites the broker does not have.
    std::vector<std::string> refusedSuites;
    // 0: none refused.
    int refuseBlocksFrom = 0;
    // The advance-state call that answers cancelled, counting every row
    // of every plane delivered; 0: never.
    int stopAtRow = 0;

    void applyTo(PluginHost& host) const;
};

// Takes the value of one --fault option: "suite=NAME", "blocks=N" or
// "stop=N", N from 1. Answers false, with the reason in error, when it is
// none of these.
bool parseHostFault(const std::string& value, HostFaults& faults, std::string& error);
