/*
 * Turns a --fault value into settings, and copies collected settings into a host's services and
 * receiver. Parsing alone changes no host; the settings take effect through applyTo.
 */
#include "HostFaults.h"

#include <cstdlib>

#include "HostProtocol.h"
#include "PluginHost.h"

namespace {

bool count(const std::string& text, int& number)
{
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused; number is written only on success.
    if (text.empty() || *end != '\0' || parsed < 1 || parsed > 1000000000)
        return false;
    number = static_cast<int>(parsed);
    return true;
}

}  // namespace

void HostFaults::applyTo(PluginHost& host) const
{
    for (const std::string& suite : refusedSuites)
        host.services.faults.suiteErrors[suite] = suiteNotFound;
    host.services.faults.refuseBlocksFrom = refuseBlocksFrom;
    host.receiver.stopAtCall = stopAtRow;
    host.receiver.stopAnswer = resultCancelled;
}

bool parseHostFault(const std::string& value, HostFaults& faults, std::string& error)
{
    // Only the first equals sign splits, so "suite=a=b" names the suite "a=b".
    size_t equals = value.find('=');
    std::string kind = value.substr(0, equals);
    std::string argument = equals == std::string::npos ? std::string() : value.substr(equals + 1);
    if (kind == "suite" && !argument.empty()) {
        faults.refusedSuites.push_back(argument);
        return true;
    }
    if ((kind == "blocks" || kind == "stop") && count(argument, kind == "blocks" ? faults.refuseBlocksFrom : faults.stopAtRow))
        return true;
    error = "--fault takes suite=NAME, blocks=N or stop=N (N from 1), not \"" + value + "\"";
    return false;
}
