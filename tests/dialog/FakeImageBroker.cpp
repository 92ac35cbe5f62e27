/*
 * Provides the broker through which module code obtains its suites in a unit test. The constructor
 * fills the image table and installs the broker in moduleState, and the destructor takes it out
 * again. The suite functions are static and receive no object, so they reach the counters and
 * limits through active and may run only while an instance exists.
 */
#include "FakeImageBroker.h"

#include <cstring>

#include "HostCall.h"

// Defined outside the unnamed namespace because LumoImage points to this type; the module only
// passes the pointer around.
struct LumoImageRecord {
    int32_t width;
    int32_t height;
};

FakeImageBroker* FakeImageBroker::active = nullptr;

namespace {

constexpr BrokerError suiteMissing = 0x21416371;  // '!Acq'

// The module may keep a table across tests, so the tables live as long as the program.
LumoImageSuite1 imageTable;
// This table and those below are never filled in: they can be acquired, but their functions must
// not be called.
LumoDialogSuite8 dialogTable;
LumoItemSuite8 itemTable;
LumoNotifierSuite1 notifierTable;
LumoListSuite1 listTable;
LumoEntrySuite2 entryTable;
LumoTrackerSuite1 trackerTable;
LumoDrawerSuite5 drawerTable;
LumoBasicSuite8 basicTable;

}  // namespace

FakeImageBroker::FakeImageBroker()
{
    active = this;
    imageTable.create = &create;
    imageTable.createCanvas = &create;
    imageTable.destroy = &destroy;
    imageTable.getWidth = &width;
    imageTable.getHeight = &height;
    broker_.acquireSuite = &acquireSuite;
    broker_.releaseSuite = &releaseSuite;
    moduleState::suiteBroker = &broker_;
}

FakeImageBroker::~FakeImageBroker()
{
    moduleState::suiteBroker = nullptr;
    active = nullptr;
}

// The version is ignored. An unknown name returns suiteMissing and leaves *table untouched.
BrokerError FakeImageBroker::acquireSuite(const char* name, int32_t, const void** table)
{
    const struct {
        const char* name;
        const void* table;
    } suites[] = {
        {lumoImageSuiteName, &imageTable},       {lumoDialogSuiteName, &dialogTable}, {lumoItemSuiteName, &itemTable},
        {lumoNotifierSuiteName, &notifierTable}, {lumoListSuiteName, &listTable},     {lumoEntrySuiteName, &entryTable},
        {lumoTrackerSuiteName, &trackerTable},   {lumoDrawerSuiteName, &drawerTable}, {lumoBasicSuiteName, &basicTable},
    };
    for (const auto& suite : suites) {
        if (std::strcmp(name, suite.name) == 0) {
            *table = suite.table;
            return 0;
        }
    }
    return suiteMissing;
}

BrokerError FakeImageBroker::releaseSuite(const char* name, int32_t)
{
    active->released.emplace_back(name);
    return 0;
}

// With refuseFromArea at 100, 10 x 10 is refused and 9 x 11 is made. The product is taken in 64
// bits so that large sides cannot overflow. A refused picture is not counted as live.
LumoImage FakeImageBroker::create(int32_t width, int32_t height)
{
    if (active->refuseFromArea != 0 && static_cast<int64_t>(width) * height >= active->refuseFromArea)
        return nullptr;
    ++active->liveImages_;
    return new LumoImageRecord{width, height};
}

// Takes only pictures from create, each once, so liveImages returns to 0 when none has leaked.
void FakeImageBroker::destroy(LumoImage image)
{
    --active->liveImages_;
    delete image;
}

int32_t FakeImageBroker::width(LumoImage image)
{
    return image->width;
}

int32_t FakeImageBroker::height(LumoImage image)
{
    return image->height;
}
