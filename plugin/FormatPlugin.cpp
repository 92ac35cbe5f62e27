#include "FormatPlugin.h"

#include "HostProtocol.h"

namespace {

bool finishesObject(int16_t selector)
{
    switch (selector) {
    case selectorAbout:
    case selectorReadFinish:
    case selectorOptionsFinish:
    case selectorEstimateFinish:
    case selectorWriteFinish:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool FormatPlugin::dispatch(int16_t selector, void* params)
{
    // The about selector's block is an AboutParams, which only showAbout
    // reads; kept here it would be taken for the import's block.
    if (selector != selectorAbout)
        setHostParams(static_cast<FormatParams*>(params));

    switch (selector) {
    case selectorAbout:
        showAbout(static_cast<AboutParams*>(params));
        break;
    case selectorReadPrepare:
        prepareRead();
        break;
    case selectorReadStart:
        startRead();
        break;
    case selectorReadContinue:
        continueRead();
        break;
    case selectorReadFinish:
        finishRead();
        break;
    default:
        if (selector > selectorReadFinish && selector <= selectorLastFormat)
            otherPhase(selector);
        break;
    }
    return finishesObject(selector);
}
