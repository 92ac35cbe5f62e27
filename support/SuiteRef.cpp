/*
 * Defines the module's suite references and the call tables handed to its code. Each table entry
 * leads through hostCall to the same operation in the host's table, which get has acquired from
 * the current broker. A table once acquired is kept in the reference until release gives it back.
 */
#include "SuiteRef.h"

#include "HostCall.h"

Suite<HandleSuite2> handleSuite(handleSuiteName, handleSuiteVersion);
Suite<ProgressSuite1> progressSuite(progressSuiteName, progressSuiteVersion);
Suite<ZStringSuite1> zstringSuite(zstringSuiteName, zstringSuiteVersion);
Suite<LumoBasicSuite8> basicSuite(lumoBasicSuiteName, lumoBasicSuiteVersion);

template <>
const HandleSuite2 Suite<HandleSuite2>::inHostState = [] {
    HandleSuite2 table{};
    table.newHandle = lent<&HandleSuite2::newHandle>;
    table.setLock = lent<&HandleSuite2::setLock>;
    return table;
}();

template <>
const ProgressSuite1 Suite<ProgressSuite1>::inHostState = [] {
    ProgressSuite1 table{};
    table.setTaskText = lent<&ProgressSuite1::setTaskText>;
    return table;
}();

template <>
const ZStringSuite1 Suite<ZStringSuite1>::inHostState = [] {
    ZStringSuite1 table{};
    table.makeFromText = lent<&ZStringSuite1::makeFromText>;
    return table;
}();

template <>
const LumoBasicSuite8 Suite<LumoBasicSuite8>::inHostState = [] {
    LumoBasicSuite8 table{};
    table.errorAlert = lent<&LumoBasicSuite8::errorAlert>;
    table.numberToText = lent<&LumoBasicSuite8::numberToText>;
    table.yieldToHost = lent<&LumoBasicSuite8::yieldToHost>;
    return table;
}();

const void* SuiteRef::get()
{
    if (BrokerError refusal = acquire())
        throw refusal;
    return table_;
}

bool SuiteRef::isAvailable()
{
    return acquire() == 0;
}

BrokerError SuiteRef::acquire()
{
    // A held table is answered without looking at the broker, so it stays usable while none is
    // set.
    if (table_ != nullptr)
        return 0;
    SuiteBroker* broker = moduleState::suiteBroker;
    if (broker == nullptr)
        return noBrokerError;
    // Records success as 0 too; the answer for a missing broker leaves lastError_ as it was.
    lastError_ = broker->acquireSuite(name_, version_, &table_);
    if (lastError_ != 0) {
        // A pointer left by a refused call would pass for a held table next time.
        table_ = nullptr;
        return lastError_;
    }
    // A success without a table hands nothing out.
    return table_ != nullptr ? 0 : noBrokerError;
}

void SuiteRef::release()
{
    SuiteBroker* broker = moduleState::suiteBroker;
    // Without a broker the table stays held, so a later release can still hand it back.
    if (table_ != nullptr && name_ != nullptr && broker != nullptr) {
        broker->releaseSuite(name_, version_);
        table_ = nullptr;
    }
}

void releaseHostSuites()
{
    handleSuite.release();
    progressSuite.release();
    zstringSuite.release();
    basicSuite.release();
}
