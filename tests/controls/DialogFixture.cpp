#include "DialogFixture.h"

#include "DialogState.h"
#include "HistogramView.h"
#include "ImageSelector.h"
#include "ImportDialog.h"
#include "ModuleState.h"
#include "OutputOptions.h"
#include "PreviewPane.h"
#include "ProgressStrip.h"
#include "StatisticsDisplay.h"
#include "StretchControls.h"

void DialogTest::SetUp()
{
    host.attach(plugin);
    plugin.hostVersion.major = 8;
    moduleState::persistentOptions = &options;
}

void DialogTest::TearDown()
{
    releaseDialogState();
    EXPECT_EQ(fake.liveImages(), 0);
    moduleState::persistentOptions = nullptr;
}

void DialogTest::openFile(const std::vector<TestImage>& images)
{
    path = dir.file("dialog.fits");
    {
        FitsWriter writer(path);
        for (const TestImage& each : images)
            writer.image(each.bitpix, each.axes).pixels(each.values);
    }
    ASSERT_TRUE(image().open(path.c_str(), &plugin));
    ASSERT_EQ(image().loadPlane(0, 1), 0);
}

void DialogTest::runInit()
{
    resetDialogState();
    dialogState::subject = plugin.dialogSubject();
    dialogState::dialogRef = fake.dialog();
    using GroupInit = void (*)(LumoDialog);
    for (GroupInit init : {&initPixelMarks, &initStatisticsTexts, &initLevelLabels, &initProgressStrip,
                           &initStretchControls, &initImagePlaneList, &initHistogramScale, &initHistogramPane,
                           &initPreviewCheckBox, &initPreviewPane, &initLevelControls, &initZoomOut, &initZoomIn,
                           &initChannels, &initNullValues})
        init(fake.dialog());
}

std::vector<double> ramp(int count, double offset)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i + offset);
    return values;
}
