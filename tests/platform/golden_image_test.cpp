/*
 * Exercises PNG writing and reading and the golden comparison on small generated pictures. Each
 * test works in its own temporary directory, with expected pictures under "golden" and the
 * comparison's output under "actual". The update switch is an environment variable shared by the
 * whole process, so the fixture clears it before a test and puts it back afterwards.
 */
#include "tests/platform/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::PixelBuffer;

// Every pixel its own colour, so a swapped channel or row shows.
PixelBuffer Gradient(int w, int h) {
    PixelBuffer b(w, h);
    // The casts wrap at 256, but 9 and 13 are odd, so columns and rows stay distinct up to 256 of
    // them: x = 29 gives 261, stored as 5, which no other such column has.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Set(x, y, Color{std::uint8_t(x * 9), std::uint8_t(y * 13), std::uint8_t(x ^ y)}.Xrgb());
    return b;
}

class GoldenImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These tests set the update switch themselves; one given to the whole run must not leak in.
        if (const char* given = std::getenv("CALC_UPDATE_GOLDEN")) givenUpdate = given;
        ::unsetenv("CALC_UPDATE_GOLDEN");
        dir = fs::temp_directory_path() / ("golden-test-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a crashed run may have left this directory behind. Only
        // "golden" is created here; "actual" is left to the comparison.
        fs::remove_all(dir);
        fs::create_directories(dir / "golden");
    }
    void TearDown() override {
        if (givenUpdate)
            ::setenv("CALC_UPDATE_GOLDEN", givenUpdate->c_str(), 1);
        else
            ::unsetenv("CALC_UPDATE_GOLDEN");
        fs::remove_all(dir);
    }
    fs::path dir;
    // Holds a copy because changing the environment can invalidate the pointer from getenv. Empty
    // means the variable was not set at all, which TearDown restores by unsetting it.
    std::optional<std::string> givenUpdate;
};

TEST_F(GoldenImageTest, PngKeepsEveryPixel) {
    const PixelBuffer original = Gradient(23, 17);
    golden::WritePng(dir / "g.png", original);
    EXPECT_EQ(golden::ReadPng(dir / "g.png"), original);
}

TEST_F(GoldenImageTest, ReadingSomethingThatIsNotAPngRaises) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // ReadPng opens the file.
    std::ofstream(dir / "bad.png") << "not a picture";
    EXPECT_THROW(golden::ReadPng(dir / "bad.png"), std::runtime_error);
    EXPECT_THROW(golden::ReadPng(dir / "absent.png"), std::runtime_error);
}

TEST_F(GoldenImageTest, MismatchCountsTheDifferingPixelsAndKeepsTheActualPicture) {
    const PixelBuffer expected = Gradient(10, 8);
    golden::WritePng(dir / "golden" / "pic.png", expected);
    EXPECT_TRUE(golden::MatchesGoldenIn(dir / "golden", dir / "actual", expected, "pic"));

    PixelBuffer actual = expected;
    // All three values differ from the gradient at their places, (0, 0) being black before, so
    // exactly 3 of the 10 * 8 = 80 pixels count.
    actual.Set(0, 0, 0xFFFFFFu);
    actual.Set(9, 7, 0x123456u);
    actual.Set(4, 3, 0u);
    const ::testing::AssertionResult result = golden::MatchesGoldenIn(dir / "golden", dir / "actual", actual, "pic");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("3 of 80 pixels differ"), std::string::npos) << result.message();
    EXPECT_EQ(golden::ReadPng(dir / "actual" / "pic.png"), actual);
    const PixelBuffer map = golden::ReadPng(dir / "actual" / "pic.diff.png");
    EXPECT_EQ(map.At(9, 7), (Color{255, 0, 0}.Xrgb()));
    // An unchanged pixel is black in the map, although the picture itself has Color{9, 0, 1} here.
    EXPECT_EQ(map.At(1, 0), 0u);
    EXPECT_EQ(golden::ReadPng(dir / "golden" / "pic.png"), expected) << "a mismatch must never touch the golden file";
}

TEST_F(GoldenImageTest, SizeMismatchAndMissingGoldenFail) {
    golden::WritePng(dir / "golden" / "pic.png", Gradient(10, 8));
    // 8x10 also has 80 pixels, so comparing the pixel count alone would not notice the difference.
    const auto wrongSize = golden::MatchesGoldenIn(dir / "golden", dir / "actual", Gradient(8, 10), "pic");
    EXPECT_FALSE(wrongSize);
    EXPECT_NE(std::string(wrongSize.message()).find("10x8"), std::string::npos) << wrongSize.message();

    const auto missing = golden::MatchesGoldenIn(dir / "golden", dir / "actual", Gradient(4, 4), "absent");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(fs::exists(dir / "golden" / "absent.png"));
    EXPECT_TRUE(fs::exists(dir / "actual" / "absent.png"));
}

TEST_F(GoldenImageTest, UpdateRewritesTheGoldenOnlyWhenAskedFor) {
    golden::WritePng(dir / "golden" / "pic.png", Gradient(10, 8));
    const PixelBuffer changed = Gradient(12, 8);
    ::setenv("CALC_UPDATE_GOLDEN", "yes", 1);  // only "1" counts
    // Has to come before the real update, after which this comparison would pass whatever the
    // switch says.
    EXPECT_FALSE(golden::MatchesGoldenIn(dir / "golden", dir / "actual", changed, "pic"));
    ::setenv("CALC_UPDATE_GOLDEN", "1", 1);
    EXPECT_TRUE(golden::MatchesGoldenIn(dir / "golden", dir / "actual", changed, "pic"));
    EXPECT_EQ(golden::ReadPng(dir / "golden" / "pic.png"), changed);
}

}  // namespace
