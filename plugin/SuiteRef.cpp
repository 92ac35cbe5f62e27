/*
 * Hands out the host's suites on demand: the first get acquires a table through the current call's
 * broker and keeps it, and release gives it back.
 */
#include "SuiteRef.h"

#include "ModuleState.h"

Suite<HandleSuite2> handleSuite(handleSuiteName, handleSuiteVersion);
Suite<ProgressSuite1> progressSuite(progressSuiteName, progressSuiteVersion);
Suite<ZStringSuite1> zstringSuite(zstringSuiteName, zstringSuiteVersion);
Suite<LumoBasicSuite8> basicSuite(lumoBasicSuiteName, lumoBasicSuiteVersion);

const void* SuiteRef::get()
{
    if (table_ == nullptr) {
        SuiteBroker* broker = moduleState::suiteBroker;
        if (broker == nullptr)
            throw noBrokerError;
        lastError_ = broker->acquireSuite(name_, version_, &table_);
        if (lastError_ != 0) {
            // Cleared so that the next get asks the broker again.
            table_ = nullptr;
            throw lastError_;
        }
    }
    return table_;
}

void SuiteRef::release()
{
    SuiteBroker* broker = moduleState::suiteBroker;
    // Without a broker the table stays held for a later release; a repeated release finds null and
    // does nothing.
    if (table_ != nullptr && name_ != nullptr && broker != nullptr) {
        broker->releaseSuite(name_, version_);
        table_ = nullptr;
    }
}

void releaseHostSuites()
{
    handleSuite.release();
    zstringSuite.release();
    basicSuite.release();
}
