// Which HDUs of a file the catalogue lists, and how it describes them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "SampleFiles.h"

namespace {

// The part of an ImageEntry these tests compare. `hdu` counts from 1 and includes HDUs that are
// not listed, so an image after an empty primary has 2.
struct Listed {
    int32_t width, height, planes, hdu, bitpix;
    bool operator==(const Listed& other) const
    {
        return width == other.width && height == other.height && planes == other.planes && hdu == other.hdu &&
               bitpix == other.bitpix;
    }
};

// GoogleTest finds PrintTo by the argument's type and uses it to show both lists when a comparison
// fails.
void PrintTo(const Listed& entry, std::ostream* out)
{
    *out << "{" << entry.width << "x" << entry.height << "x" << entry.planes << " hdu " << entry.hdu << " bitpix "
         << entry.bitpix << "}";
}

// An empty `expected` also means that open must return false.
struct CatalogueCase {
    const char* name;
    std::function<void(FitsWriter&)> write;
    std::vector<Listed> expected;
};

void PrintTo(const CatalogueCase& c, std::ostream* out)
{
    *out << c.name;
}

// Each case writes HDUs in order and names those that survive. The gaps in the expected HDU
// numbers show what was dropped: with sides of 40000, 40000 and 32767, only the third HDU remains,
// so 32767 is still accepted.
const CatalogueCase catalogueCases[] = {
    {"EmptyPrimaryThenImage", [](FitsWriter& w) { w.image(8, {}).image(16, {4, 3}); }, {{4, 3, 1, 2, 16}}},
    {"OneAxisFiveAxesAndTablesUnlisted",
     [](FitsWriter& w) { w.image(16, {5}).image(16, {2, 2, 2, 1, 1}).table(); },
     {}},
    {"CubeListsItsPlanes", [](FitsWriter& w) { w.image(-32, {4, 3, 5}); }, {{4, 3, 5, 1, -32}}},
    {"FourthAxisMustBeOne",
     [](FitsWriter& w) { w.image(32, {2, 2, 3, 2}).image(32, {2, 2, 3, 1}); },
     {{2, 2, 3, 2, 32}}},
    {"ScalingMeansDoubles",
     [](FitsWriter& w) {
         // A real offset changes the stored values, so the entry is described as -64 instead of
         // 16.
         w.image(16, {2, 2}).card("BZERO   = 32768");
         // A scale of 1 and an offset of 0 change nothing, so the entry keeps its stored type.
         w.image(16, {2, 2}).card("BSCALE  = 1").card("BZERO   = 0");
         // A BSCALE card without a value leaves the image unscaled here, even though BZERO is
         // 32768.
         w.image(16, {2, 2}).card("BSCALE  =").card("BZERO   = 32768");
         // Either keyword is enough: here BSCALE alone makes a byte image read as doubles.
         w.image(8, {2, 2}).card("BSCALE  = 0.5");
     },
     {{2, 2, 1, 1, -64}, {2, 2, 1, 2, 16}, {2, 2, 1, 3, 16}, {2, 2, 1, 4, -64}}},
    {"ZeroLengthAxesUnlisted",
     [](FitsWriter& w) { w.image(16, {3, 0}).image(16, {0, 3}).image(16, {2, 2, 0}).image(16, {1, 1}); },
     {{1, 1, 1, 4, 16}}},
    {"SidesBeyondTheHostUnlisted",
     [](FitsWriter& w) { w.image(8, {40000, 1}).image(8, {1, 40000}).image(8, {32767, 1}); },
     {{32767, 1, 1, 3, 8}}},
    {"SixtyFourBitIntegersOnlyWhenScaled",
     [](FitsWriter& w) {
         // The unscaled image is dropped and the scaled one is listed as -64, hence the single
         // entry with HDU 2.
         w.image(64, {2, 2});
         w.image(64, {2, 2}).card("BZERO   = 1");
     },
     {{2, 2, 1, 2, -64}}},
};

// Members are destroyed in reverse order, so `image` goes first, while the host it was given and
// the directory of its file still exist. Keep `image` last.
class CatalogueTest : public ::testing::TestWithParam<CatalogueCase> {
protected:
    TempDir dir;
    FakeHost host;
    FitsImage image;
};

TEST_P(CatalogueTest, ListsSupportedImagesInFileOrder)
{
    const std::string path = dir.file("catalogue.fits");
    {
        // The inner scope destroys the writer before open reads the same path.
        FitsWriter writer(path);
        GetParam().write(writer);
    }

    // Kept rather than asserted, because false is the right answer for the cases that list
    // nothing.
    const bool opened = image.open(path.c_str(), &host);

    std::vector<Listed> listed;
    for (int32_t i = 0; i < image.imageCount(); ++i) {
        ImageEntry entry;
        ASSERT_TRUE(image.getImageEntry(i, entry));
        listed.push_back({entry.width, entry.height, entry.planes, entry.hdu, entry.bitpix});
    }
    EXPECT_EQ(listed, GetParam().expected);
    EXPECT_EQ(opened, !GetParam().expected.empty());
    // Finding nothing to list is not a CFITSIO error, so the status is 0 even where open returned
    // false.
    EXPECT_EQ(image.lastStatus(), 0);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, CatalogueTest, ::testing::ValuesIn(catalogueCases),
                         [](const auto& info) { return std::string(info.param.name); });

class OpenTest : public ::testing::Test {
protected:
    TempDir dir;
    FakeHost host;
    FitsImage image;
};

TEST_F(OpenTest, UnreadableFileFailsWithCfitsioStatus)
{
    const std::string path = dir.file("not-fits.fits");
    writeHeaderOnly(path, {"THIS IS NOT A FITS HEADER"});

    EXPECT_FALSE(image.open(path.c_str(), &host));
    // A nonzero status tells this failure from a readable file without a supported image, which
    // leaves 0.
    EXPECT_NE(image.lastStatus(), 0);
    EXPECT_EQ(image.imageCount(), 0);
}

TEST_F(OpenTest, EntriesOutsideTheCatalogueLeaveTheCallersObjectAlone)
{
    const std::string path = dir.file("one.fits");
    FitsWriter(path).image(16, {4, 3});
    ASSERT_TRUE(image.open(path.c_str(), &host));

    // Marker values that differ from what the 4 x 3 file gives, so any write by a refused call
    // would show.
    LoadedImage entry;
    entry.width = 99;
    entry.minimum = 5.0;
    entry.loadedPlane = 3;
    EXPECT_FALSE(image.getImageEntry(-1, entry));
    // Indices start at 0, so the count itself is the first index past the end.
    EXPECT_FALSE(image.getImageEntry(image.imageCount(), entry));
    EXPECT_EQ(entry.width, 99);

    // Taking over an entry forgets the plane that was in memory.
    ASSERT_TRUE(image.getImageEntry(0, entry));
    EXPECT_EQ(entry.width, 4);
    EXPECT_EQ(entry.minimum, 0.0);
    EXPECT_EQ(entry.loadedPlane, 0);
}

// One way for open to fail. `status` and `damaged` together tell the causes apart: a CFITSIO
// error, a damaged file with status 0, or a sound file without images, with status 0 and no
// damage.
struct RefusedFile {
    const char* name;
    void (*write)(const std::string& path);
    int32_t status;  // CFITSIO's, or the module's own for a file that is not FITS
    bool damaged;
};

void PrintTo(const RefusedFile& c, std::ostream* out)
{
    *out << c.name;
}

// The primary HDU has no axes and the other is a table, so nothing is left to list.
void writeTablesOnly(const std::string& path)
{
    FitsWriter(path).image(8, {}).table();
}

const RefusedFile refusedFiles[] = {
    {"NotFits", &samples::writeText, 252, false},
    {"Damaged", &samples::writeLyingHeader, 0, true},
    {"TablesOnly", &writeTablesOnly, 0, false},
};

// Takes the directory, host and image from OpenTest; the second base adds GetParam.
class ReopenTest : public OpenTest, public ::testing::WithParamInterface<RefusedFile> {};

// One image may open file after file: what a refused file leaves behind
// does not carry over to the next.
TEST_P(ReopenTest, AGoodFileOpensAfterARefusedOne)
{
    const RefusedFile& c = GetParam();
    const std::string refused = dir.file("refused.fits");
    c.write(refused);
    // The same `image` opens the good file below with no close in between, so open itself has to
    // clear the status and the damage mark.
    ASSERT_FALSE(image.open(refused.c_str(), &host));
    EXPECT_EQ(image.lastStatus(), c.status);
    EXPECT_EQ(image.isDamaged(), c.damaged);

    const std::string good = dir.file("good.fits");
    FitsWriter(good).image(16, {3, 2}).pixels({1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(image.open(good.c_str(), &host));
    EXPECT_EQ(image.lastStatus(), 0);
    EXPECT_FALSE(image.isDamaged());
    EXPECT_EQ(image.imageCount(), 1);
    // Images count from 0 and planes from 1. A real load shows that the reopened file can be read,
    // not just listed.
    ASSERT_EQ(image.loadPlane(0, 1), 0);
    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 6.0);
}

INSTANTIATE_TEST_SUITE_P(Files, ReopenTest, ::testing::ValuesIn(refusedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
