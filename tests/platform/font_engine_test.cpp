#include "platform/fonts/TtfFontEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/fonts/FontLocator.h"

namespace platform {
namespace {

constexpr Color kPaper{255, 255, 255};
constexpr Color kInk{0, 0, 0};

// Columns that received any ink.
std::pair<int, int> InkColumns(const PixelBuffer& b) {
    int first = b.Width(), last = -1;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.At(x, y) != kPaper.Xrgb()) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(FontEngine, LayoutFacesResolveToTheirSubstitutesWithTheDesignedCellHeights) {
    struct Case {
        FontRequest request;
        const char* familyStart;
        int cellHeight;
    };
    const Case cases[] = {
        {{"Arial Black", 11, false}, "Open Sans Extrabold", 15},
        {{"MS Sans Serif", 13, true}, "DejaVu Sans Condensed Bold", 16},
        {{"Digital", 24, true}, "DSEG7 Classic-Bold", 24},
        {{"Digital", 35, true}, "DSEG7 Classic-Bold", 35},
        {{"ms sans serif", 13, false}, "DejaVu Sans Condensed", 16},  // layouts may spell a family in any case
    };
    auto engine = CreateTtfFontEngine();
    for (const Case& c : cases) {
        const auto face = engine->Open(c.request);
        EXPECT_TRUE(face->ResolvedFamily().starts_with(c.familyStart))
            << c.request.family << " resolved to " << face->ResolvedFamily();
        EXPECT_EQ(face->CellHeight(), c.cellHeight) << c.request.family << " " << c.request.pixelHeight;
    }
}

TEST(FontEngine, BoldIsARealBoldFaceNotAWidenedRegularOne) {
    auto engine = CreateTtfFontEngine();
    const auto regular = engine->Open({"MS Sans Serif", 13, false});
    const auto bold = engine->Open({"MS Sans Serif", 13, true});
    EXPECT_EQ(regular->ResolvedFamily(), "DejaVu Sans Condensed");
    EXPECT_EQ(bold->ResolvedFamily(), "DejaVu Sans Condensed Bold");
}

TEST(FontEngine, SameRequestSharesOneFace) {
    auto engine = CreateTtfFontEngine();
    const auto a = engine->Open({"Digital", 24, true});
    EXPECT_EQ(engine->Open({"Digital", 24, true}), a);
    EXPECT_NE(engine->Open({"Digital", 23, true}), a);
    EXPECT_NE(engine->Open({"Digital", 24, false}), a);
}

// The "once" is per process; each of these tests starts it afresh, so that
// they also pass when repeated in one process (--gtest_repeat).
struct MissingFaces : ::testing::Test {
    MissingFaces() { ForgetReportedMissingFonts(); }
};

TEST_F(MissingFaces, FallsBackAndSaysSoOnce) {
    auto engine = CreateTtfFontEngine();
    ::testing::internal::CaptureStderr();
    const auto first = engine->Open({"Zz Missing Face", 13, false});
    const auto second = engine->Open({"Zz Missing Face", 20, false});
    auto other = CreateTtfFontEngine();
    other->Open({"Zz Missing Face", 13, false});
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("\"Zz Missing Face\""), std::string::npos) << said;
    EXPECT_NE(said.find("instead"), std::string::npos) << said;
    EXPECT_NE(said.find(first->ResolvedFamily()), std::string::npos) << said;
    // The fallback is a real face: it measures and draws.
    EXPECT_GT(first->CellHeight(), 0);
    EXPECT_GT(second->TextWidth("0"), 0);
    PixelBuffer b(40, 30, kPaper);
    first->DrawText(b, b.Bounds(), {2, 2}, "Ag", kInk);
    EXPECT_LE(InkColumns(b).first, InkColumns(b).second);
}

// fontconfig answers a bold request for a family with only a regular face
// with that face, the bold weight and a note to embolden it: the weight alone
// made the missing bold face look present.
TEST_F(MissingFaces, BoldFaceIsReportedEvenThoughFontconfigOffersToEmboldenTheRegularOne) {
    auto engine = CreateTtfFontEngine();
    ::testing::internal::CaptureStderr();
    const auto face = engine->Open({"DSEG Weather", 20, true});  // fonts-dseg ships it in regular only
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(face->ResolvedFamily(), "DSEG Weather");
    EXPECT_NE(said.find("\"DSEG Weather Bold\" is not installed; using \"DSEG Weather\" instead"), std::string::npos)
        << said;
}

TEST(FontEngine, FacesOfTheTableNeedNoWarning) {
    auto engine = CreateTtfFontEngine();
    ::testing::internal::CaptureStderr();
    engine->Open({"Arial Black", 11, false});
    engine->Open({"MS Sans Serif", 13, true});
    engine->Open({"MS Sans Serif", 13, false});
    engine->Open({"Digital", 24, true});
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(FontEngine, FaceOutlivesItsEngine) {
    std::shared_ptr<const FontFace> face;
    {
        auto engine = CreateTtfFontEngine();
        face = engine->Open({"Arial Black", 11, false});
    }
    PixelBuffer b(40, 20, kPaper);
    face->DrawText(b, b.Bounds(), {0, 0}, "12", kInk);
    EXPECT_EQ(face->TextWidth("12"), 12);
    EXPECT_LE(InkColumns(b).first, InkColumns(b).second);
}

TEST(FontEngine, SevenSegmentPointHasNoAdvanceAndLightsTheDigitBeforeIt) {
    auto engine = CreateTtfFontEngine();
    const auto digital = engine->Open({"Digital", 24, true});
    EXPECT_EQ(digital->TextWidth("0."), digital->TextWidth("0"));
    EXPECT_EQ(digital->TextWidth("."), 0);

    // A point alone is drawn around its pen position, reaching back over it.
    PixelBuffer b(40, 30, kPaper);
    digital->DrawText(b, b.Bounds(), {20, 2}, ".", kInk);
    const auto [first, last] = InkColumns(b);
    EXPECT_LT(first, 20);
    EXPECT_LE(last, 22);
}

// Ten characters are the longest display text; the displays are 132 pixels
// (24-pixel text) and 262 pixels (35-pixel text) wide, less their edges.
TEST(FontEngine, DisplayFaceFitsTenDigitsIntoTheDesignedDisplays) {
    auto engine = CreateTtfFontEngine();
    EXPECT_LE(engine->Open({"Digital", 24, true})->TextWidth("1234567890"), 132 - 4);
    EXPECT_LE(engine->Open({"Digital", 35, true})->TextWidth("1234567890"), 262 - 6);
}

// The main window's widest caption inside its 137-pixel button, less the
// default frame and the 3-D edge on both sides.
TEST(FontEngine, MainWindowCaptionsFitTheirButtons) {
    auto engine = CreateTtfFontEngine();
    const auto face = engine->Open({"MS Sans Serif", 13, true});
    EXPECT_LE(face->TextWidth("Demo Calculator 1"), 137 - 6);
    EXPECT_LE(face->TextWidth("Use Calculator 2"), 131 - 6);
    EXPECT_LE(face->TextWidth("Show Result"), 130 - 6);
}

TEST(FontEngine, TextIsLatin1) {
    auto engine = CreateTtfFontEngine();
    const auto face = engine->Open({"MS Sans Serif", 13, false});
    PixelBuffer accented(20, 20, kPaper), plain(20, 20, kPaper);
    face->DrawText(accented, accented.Bounds(), {2, 2}, "\xE9", kInk);  // e with acute accent
    face->DrawText(plain, plain.Bounds(), {2, 2}, "e", kInk);
    EXPECT_GT(face->TextWidth("\xE9"), 0);
    EXPECT_NE(accented, plain);
    EXPECT_LE(InkColumns(accented).first, InkColumns(accented).second);
}

TEST(FontEngine, DrawTextBlendsOntoTheBufferAndStaysInsideTheClip) {
    auto engine = CreateTtfFontEngine();
    const auto face = engine->Open({"Arial Black", 11, false});
    const Color background{0, 0, 255};
    const Color lime{0, 255, 0};
    PixelBuffer b(30, 20, background);
    const Rect clip{5, 3, 10, 8};
    face->DrawText(b, clip, {-3, -4}, "8888", lime);
    bool solid = false, blended = false;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const std::uint32_t p = b.At(x, y);
            if (!clip.Contains({x, y})) {
                ASSERT_EQ(p, background.Xrgb()) << x << "," << y;
                continue;
            }
            // Every pixel lies between the two colours: green up exactly as blue goes down.
            ASSERT_EQ(p & 0xFF0000u, 0u);
            ASSERT_EQ(((p >> 8) & 0xFF) + (p & 0xFF), 255u) << x << "," << y;
            solid |= p == lime.Xrgb();
            blended |= p != lime.Xrgb() && p != background.Xrgb();
        }
    }
    EXPECT_TRUE(solid);
    EXPECT_TRUE(blended);
}

// Text reaching past a small buffer, under a clip larger than it, leaves in
// the buffer exactly what the same text leaves in that part of a large one:
// nothing wraps into another row, nothing is lost.  AddressSanitizer watches
// the writes outside.
TEST(FontEngine, DrawingFarOutsideTheBufferIsHarmless) {
    auto engine = CreateTtfFontEngine();
    const auto face = engine->Open({"Digital", 35, true});
    constexpr int kMargin = 1100;
    int inked = 0;
    for (Point at : {Point{-100, -100}, Point{-30, 0}, Point{5, 5}, Point{9, -30}, Point{-20, 8}, Point{1000, 1000}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        PixelBuffer small(10, 10, kPaper);
        face->DrawText(small, {-50, -50, 200, 200}, at, ".8.8", kInk);
        PixelBuffer large(2 * kMargin + 10, 2 * kMargin + 10, kPaper);
        face->DrawText(large, {kMargin - 50, kMargin - 50, 200, 200}, {at.x + kMargin, at.y + kMargin}, ".8.8", kInk);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                ASSERT_EQ(small.At(x, y), large.At(x + kMargin, y + kMargin)) << x << "," << y;
                inked += small.At(x, y) != kPaper.Xrgb();
            }
    }
    EXPECT_GT(inked, 0) << "some of the positions reach into the buffer";
    PixelBuffer empty(0, 0);
    face->DrawText(empty, {0, 0, 10, 10}, {0, 0}, "8", kInk);
    EXPECT_EQ(empty.Width(), 0);
}

TEST(FontSubstitutes, TableMapsLayoutFacesAndPassesOthersThrough) {
    struct Case {
        FontRequest request;
        const char* family;
        const char* faceName;
    };
    const Case cases[] = {
        {{"Arial Black", 11, false}, "Open Sans", "Open Sans ExtraBold"},
        {{"ARIAL BLACK", 11, true}, "Open Sans", "Open Sans ExtraBold"},
        {{"MS Sans Serif", 13, false}, "DejaVu Sans Condensed", "DejaVu Sans Condensed"},
        {{"MS Sans Serif", 13, true}, "DejaVu Sans Condensed", "DejaVu Sans Condensed Bold"},
        {{"Digital", 24, false}, "DSEG7 Classic", "DSEG7 Classic"},
        {{"Digital", 24, true}, "DSEG7 Classic", "DSEG7 Classic Bold"},
        {{"Liberation Serif", 12, true}, "Liberation Serif", "Liberation Serif Bold"},
    };
    for (const Case& c : cases) {
        const FontSubstitute s = SubstituteFor(c.request);
        EXPECT_EQ(s.family, c.family) << c.request.family;
        EXPECT_EQ(s.faceName, c.faceName) << c.request.family;
    }
}

}  // namespace
}  // namespace platform
