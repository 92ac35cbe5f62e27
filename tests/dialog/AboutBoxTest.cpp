// The about box: its init and its click on the stand-in dialog manager,
// with the module's code in this process, and the about selector through
// the module file as the editor calls it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AboutBitmap.h"
#include "AboutBox.h"
#include "BitmapFont.h"
#include "DialogFixture.h"
#include "DialogManager.h"
#include "DialogSnapshot.h"
#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "HostProtocol.h"
#include "HostServices.h"
#include "ModuleResourceArchive.h"
#include "HostCall.h"
#include "ModuleVersion.h"
#include "PluginHost.h"

namespace {

constexpr int32_t missingItem = 0x5061726D;

// The module's suites reach the stand-in dialog manager through a host's broker.
class AboutBoxTest : public DialogFixture {
protected:
    void SetUp() override { moduleState::suiteBroker = services.broker(); }
    void TearDown() override
    {
        releaseDialogSuites();
        moduleState::suiteBroker = nullptr;
        DialogFixture::TearDown();
    }

    // Runs the about box with the module's init; user acts on it after init.
    int32_t runAbout(const std::function<void(ModalDialog&)>& user)
    {
        return run(aboutDialogId, user, initAboutBox);
    }

    HostServices services;
};

// The dialog's bounds before the module's init runs.
LumoRect boundsBeforeInit{};

int32_t initFrom(LumoDialog dialog)
{
    lumoDialogSuiteTable.setBounds(dialog, &boundsBeforeInit);
    return initAboutBox(dialog);
}

struct BoundsCase {
    LumoRect before;
    LumoRect after;
};

std::string text(const LumoRect& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + "}";
}

TEST_F(AboutBoxTest, BoxTakesThePicturesSizeAroundItsCentre)
{
    const BoundsCase cases[] = {
        // 400 x 246 grows by 100 and 77 on each side.
        {{100, 50, 500, 296}, {0, -27, 600, 373}},
        // What the stand-in makes of the resource: the odd difference of 1 stays.
        {{660, 340, 1260, 739}, {660, 340, 1260, 739}},
        // 599 x 397: 1 across stays, 3 down gives one row on each side.
        {{10, 20, 609, 417}, {10, 19, 609, 418}},
        // 999 x 801 shrinks by 199 and 200 on each side, truncated toward
        // zero, to 601 x 401.
        {{0, 0, 999, 801}, {199, 200, 800, 601}},
        {{-50, -60, 950, 740}, {150, 140, 750, 540}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(text(c.before));
        boundsBeforeInit = c.before;
        LumoRect after{};
        LumoRect picture{};
        run(
            aboutDialogId,
            [&](ModalDialog& dialog) {
                lumoDialogSuiteTable.getBounds(&dialog, &after);
                lumoItemSuiteTable.getBounds(item(dialog, 1), &picture);
            },
            initFrom);
        EXPECT_EQ(text(after), text(c.after));
        EXPECT_EQ(text(picture), "{0, 0, 599, 399}");
    }
}

TEST_F(AboutBoxTest, AClickAnywhereOnThePictureEndsTheBoxWithItsNumber)
{
    const char* clicks[] = {
        "click 1",
        "press 1 0 0\nrelease 1 0 0",
        "press 1 598 398\nrelease 1 598 398",
        "press 1 520 220\nrelease 1 520 220",  // on the version
        "move 1 300 200\npress 1 300 200\ndrag 1 10 10\nrelease 1 10 10",
    };
    for (const char* lines : clicks) {
        SCOPED_TRACE(lines);
        EXPECT_EQ(runAbout([&](ModalDialog& dialog) {
                      act(dialog, lines);
                      EXPECT_TRUE(dialog.ended());
                  }),
                  1);
        EXPECT_TRUE(dialogs.runs.back().accepted);
    }
}

TEST_F(AboutBoxTest, PointingAtThePictureOrPressingWithoutReleaseKeepsItOpen)
{
    runAbout([&](ModalDialog& dialog) {
        act(dialog, "move 1 300 200\npress 1 300 200\ndrag 1 310 210");
        EXPECT_FALSE(dialog.ended());
        // Released outside the picture: no click.
        act(dialog, "release 1 700 500");
        EXPECT_FALSE(dialog.ended());
    });
    EXPECT_EQ(dialogs.runs.back().result, 0) << "ended by the fixture";
}

TEST_F(AboutBoxTest, TheBoxShowsTheModulesBitmapWithTheVersionOnIt)
{
    // The picture as the module builds it: 24-bit rows bottom-up after a 40-byte header.
    const std::vector<uint8_t> bitmap = aboutBitmapBytes();
    auto plain = [&](int x, int y) {
        const uint8_t* bgr = &bitmap[40 + static_cast<size_t>(aboutBitmapHeight - 1 - y) * aboutBitmapWidth * 3 +
                                     static_cast<size_t>(x) * 3];
        return rgb(bgr[2], bgr[1], bgr[0]);
    };
    // The version line with its top-left corner at 500, 215.
    const LumoRect text{500, 215, 500 + BitmapFont::textWidth(moduleVersionLine), 215 + BitmapFont::glyphHeight};

    runAbout([&](ModalDialog& dialog) {
        DialogSnapshot snapshot(dialog);
        const DialogImage& image = snapshot.image();
        // No caption: the window starts inside the border. The picture is 599 x 399.
        ASSERT_EQ(image.width(), 600 + 2 * DialogSnapshot::border);
        ASSERT_EQ(image.height(), 399 + 2 * DialogSnapshot::border);
        int changedElsewhere = 0;  // away from the version, not the bitmap's
        int ink = 0;               // the version's pixels in the drawer's black
        int strayInText = 0;       // within the version, neither the bitmap's nor black
        for (int y = 0; y < 399; ++y) {
            for (int x = 0; x < 599; ++x) {
                Pixel shown = image.pixel(x + DialogSnapshot::border, y + DialogSnapshot::border);
                if (shown == plain(x, y))
                    continue;
                bool inText = x >= text.left && x < text.right && y >= text.top && y < text.bottom;
                if (!inText)
                    ++changedElsewhere;
                else if (shown == rgb(0, 0, 0))
                    ++ink;
                else
                    ++strayInText;
            }
        }
        EXPECT_EQ(changedElsewhere, 0);
        EXPECT_EQ(strayInText, 0);
        EXPECT_GT(ink, 100);
        act(dialog, "click 1");
    });
}

TEST_F(AboutBoxTest, InitWithoutADialogFails)
{
    EXPECT_EQ(initAboutBox(nullptr), missingItem);
}

// The about box as the editor asks for it, through the module file.
class AboutSelector : public testing::Test {
protected:
    // Nothing of the box stays with the host once the call has ended.
    static void expectNothingHeld(const PluginHost& host)
    {
        EXPECT_TRUE(host.services.heldSuites().empty());
        EXPECT_TRUE(host.services.protocolErrors.empty());
        EXPECT_TRUE(host.dialogs.protocolErrors.empty());
        EXPECT_EQ(host.dialogs.liveImageCount(), 0u);
    }
};

TEST_F(AboutSelector, ShowsTheBoxUntilItIsClickedThenEndsCancelled)
{
    PluginHost host(FITS_MODULE_PATH);
    host.withDialogs = true;
    host.dialogs.user = [](ModalDialog& dialog) { DialogFixture::act(dialog, "click 1"); };
    EXPECT_EQ(host.about(), resultCancelled);
    ASSERT_EQ(host.dialogs.runs.size(), 1u);
    const DialogRun& run = host.dialogs.runs[0];
    EXPECT_EQ(run.name, "FITS Format UI - About");
    EXPECT_EQ(run.title, "FITS Format UI - About");
    EXPECT_EQ(run.resourceId, 16000);
    EXPECT_EQ(run.style, 6);
    EXPECT_EQ(run.initResult, 0);
    EXPECT_EQ(run.result, 1);
    EXPECT_TRUE(run.accepted);
    EXPECT_TRUE(run.failure.empty()) << run.failure;
    expectNothingHeld(host);
}

TEST_F(AboutSelector, WithoutAPluginReferenceOrDialogManagerNoBoxIsShown)
{
    struct Case {
        const char* name;
        bool withReference;
        BrokerError dialogSuiteError;
    };
    const Case cases[] = {
        {"no plug-in reference", false, 0},
        // The box is all the dialog manager is asked for, so its absence costs only the box.
        {"no dialog manager", true, 0x21416371 /* '!Acq' */},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginHost host(FITS_MODULE_PATH);
        host.withDialogs = c.withReference;
        if (c.dialogSuiteError != 0)
            host.services.faults.suiteErrors[lumoDialogSuiteName] = c.dialogSuiteError;
        EXPECT_EQ(host.about(), resultCancelled);
        EXPECT_TRUE(host.dialogs.runs.empty());
        expectNothingHeld(host);
    }
}

TEST_F(AboutSelector, AnAboutBoxWithoutItsPictureFailsItsInitAndIsNotShown)
{
    // The module's about dialog with its picture numbered 2.
    const DialogTemplate* about = nullptr;
    for (const DialogTemplate& dialog : dialogTemplates())
        if (dialog.resourceId == aboutDialogId)
            about = &dialog;
    ASSERT_NE(about, nullptr);
    ASSERT_EQ(about->itemCount, 1u);
    ItemTemplate picture = about->items[0];
    picture.number = 2;
    DialogTemplate withoutItemOne = *about;
    withoutItemOne.items = &picture;

    PluginHost host(FITS_MODULE_PATH);
    std::vector<ModuleResource> resources = host.dialogs.resources.all();
    for (ModuleResource& resource : resources)
        if (resource.type == dialogType && resource.id == aboutDialogId)
            resource.data = dialogTemplateBytes(withoutItemOne);
    host.dialogs.resources = ModuleResources(std::move(resources));
    host.withDialogs = true;
    bool userCalled = false;
    host.dialogs.user = [&](ModalDialog&) { userCalled = true; };

    EXPECT_EQ(host.about(), resultCancelled);
    ASSERT_EQ(host.dialogs.runs.size(), 1u);
    EXPECT_EQ(host.dialogs.runs[0].initResult, missingItem);
    EXPECT_FALSE(userCalled);
    expectNothingHeld(host);
}

}  // namespace
