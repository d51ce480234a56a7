// What an X desktop says about its screen, read from the properties' bytes as
// a settings manager, xrdb and a window manager write them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/x11/DesktopDensity.h"
#include "platform/host/x11/ScreenMetrics.h"
#include "platform/host/x11/XResources.h"
#include "platform/host/x11/XSettings.h"

using namespace platform;
using namespace platform::x11;

namespace {

// An XSETTINGS blob, written the way a settings manager writes it, in either
// byte order.
class Blob {
public:
    // The header takes 12 bytes: byte order, three unused bytes, the serial at 4 and the count at
    // 8. Count() and the tests that damage a blob rely on these offsets.
    explicit Blob(bool msbFirst = false) : msb_(msbFirst) {
        bytes_ = {std::uint8_t(msb_ ? 1 : 0), 0, 0, 0};
        Card(7, 4);  // serial
        Card(0, 4);  // count, patched as settings are added
    }
    // The value is written as its 32-bit pattern, so -1 becomes four 0xff bytes. Like the other
    // setting writers it returns the blob, for chaining.
    Blob& Integer(const std::string& name, std::int32_t v) {
        Head(0, name);
        Card(std::uint32_t(v), 4);
        return Count();
    }
    // The length written is that of the text without its padding, so a reader has to round it up
    // to reach the next setting.
    Blob& String(const std::string& name, const std::string& v) {
        Head(1, name);
        Card(std::uint32_t(v.size()), 4);
        Padded(v);
        return Count();
    }
    // Four 16-bit channels make 8 bytes, which keeps the blob aligned without padding.
    Blob& Colour(const std::string& name) {
        Head(2, name);
        for (int i = 0; i < 4; ++i) Card(0xffff, 2);
        return Count();
    }
    // A copy, so the result outlives the temporary Blob that the tests chain their calls on.
    std::vector<unsigned char> Bytes() const { return bytes_; }

private:
    // For "Xft/DPI" this is 16 bytes: 4 for type, filler and length 7, then the name padded to 8,
    // then the 4-byte serial.
    void Head(std::uint8_t type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        Card(std::uint32_t(name.size()), 2);
        Padded(name);
        Card(1, 4);  // last-change serial
    }
    // Rewrites the count after each setting, so the blob is complete at every point of a chain.
    // Card can only append, so the bytes are cut back to the count's offset, the new count is
    // added in the blob's byte order, and everything from byte 12 is put back from the copy.
    Blob& Count() {
        ++count_;
        const std::vector<unsigned char> saved = bytes_;
        bytes_.resize(8);
        Card(count_, 4);
        bytes_.insert(bytes_.end(), saved.begin() + 12, saved.end());
        return *this;
    }
    // Appends the low n bytes of v in the blob's byte order: Card(7, 4) gives 7 0 0 0, or 0 0 0 7
    // with the most significant byte first.
    void Card(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) {
            const int shift = 8 * (msb_ ? n - 1 - i : i);
            bytes_.push_back(std::uint8_t(v >> shift));
        }
    }
    // Pads the size of the whole blob, not of the text. The two agree because each text starts at
    // a multiple of 4: "Adwaita", 7 bytes, gets one zero.
    void Padded(const std::string& s) {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
    }

    bool msb_;
    std::uint32_t count_ = 0;
    std::vector<unsigned char> bytes_;
};

// The string and the colour come first, so the integers are found only if a reader steps over each
// kind by its right size.
TEST(XSettings, FindsTheIntegerPastSettingsOfEveryKindInBothByteOrders) {
    for (const bool msb : {false, true}) {
        const auto blob = Blob(msb)
                              .String("Net/ThemeName", "Adwaita")
                              .Colour("Gtk/Colour")
                              .Integer("Gtk/CursorBlinkTime", 1200)
                              .Integer("Xft/DPI", 147456)
                              .Bytes();
        EXPECT_EQ(XSettingsInteger(blob, "Xft/DPI"), 147456) << (msb ? "MSB first" : "LSB first");
        EXPECT_EQ(XSettingsInteger(blob, "Gtk/CursorBlinkTime"), 1200);
        EXPECT_EQ(XSettingsInteger(blob, "Xft/Antialias"), std::nullopt);
        EXPECT_EQ(XSettingsInteger(blob, "Net/ThemeName"), std::nullopt) << "a string is no integer";
    }
}

// The blob a GNOME or Xfce settings daemon publishes, byte for byte, least
// significant byte first: names and values of 8 and 12 bytes end on a
// four-byte boundary and take no padding, and the density comes after them.
TEST(XSettings, ReadsTheDensityPastNamesAndValuesThatNeedNoPadding) {
    const std::vector<unsigned char> blob = {
        0, 0, 0, 0,  // byte order, then 3 unused
        42, 0, 0, 0,  // serial
        4, 0, 0, 0,  // settings
        // Xft/Antialias = 1
        0, 0, 13, 0, 'X', 'f', 't', '/', 'A', 'n', 't', 'i', 'a', 'l', 'i', 'a', 's', 0, 0, 0,  //
        0, 0, 0, 0, 1, 0, 0, 0,  //
        // Xft/RGBA = "rgb"
        1, 0, 8, 0, 'X', 'f', 't', '/', 'R', 'G', 'B', 'A',  //
        0, 0, 0, 0, 3, 0, 0, 0, 'r', 'g', 'b', 0,  //
        // Gtk/FontName = "Cantarell 11"
        1, 0, 12, 0, 'G', 't', 'k', '/', 'F', 'o', 'n', 't', 'N', 'a', 'm', 'e',  //
        0, 0, 0, 0, 12, 0, 0, 0, 'C', 'a', 'n', 't', 'a', 'r', 'e', 'l', 'l', ' ', '1', '1',  //
        // Xft/DPI = 144 * 1024
        0, 0, 7, 0, 'X', 'f', 't', '/', 'D', 'P', 'I', 0,  //
        0, 0, 0, 0, 0x00, 0x40, 0x02, 0x00,  //
    };
    EXPECT_EQ(XSettingsInteger(blob, "Xft/DPI"), 144 * 1024);
    EXPECT_EQ(XSettingsInteger(blob, "Xft/Antialias"), 1);
}

TEST(XSettings, AMalformedBlobGivesNothing) {
    const auto whole = Blob().String("Net/ThemeName", "Adwaita").Integer("Xft/DPI", 147456).Bytes();
    // Cut anywhere, the setting is lost rather than read from past the end.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_EQ(XSettingsInteger(std::span(whole.data(), n), "Xft/DPI"), std::nullopt) << n << " bytes";
    auto badOrder = whole;
    // The first byte must be 0 or 1, the two orders the constructor writes.
    badOrder[0] = 'B';
    EXPECT_EQ(XSettingsInteger(badOrder, "Xft/DPI"), std::nullopt);
    // A type of unknown size hides everything after it.
    auto unknownType = Blob().Integer("Other", 1).Integer("Xft/DPI", 147456).Bytes();
    // Byte 12 is the type of the first setting, right after the header.
    unknownType[12] = 7;
    EXPECT_EQ(XSettingsInteger(unknownType, "Xft/DPI"), std::nullopt);
    // A count larger than what follows.
    auto longCount = Blob().Integer("Xft/DPI", 147456).Bytes();
    // The low byte of the count, turning 1 into 255. Asking for a name that is absent makes the
    // reader go past the one real setting and meet the end.
    longCount[8] = 0xff;
    EXPECT_EQ(XSettingsInteger(longCount, "Other"), std::nullopt);
}

TEST(XResources, ValuesAreMatchedAsTheResourceManagerMatchesThem) {
    const struct {
        const char* resources;
        std::optional<std::string> dpi;
    } cases[] = {
        {"Xft.dpi:\t144\nXft.antialias:\t1\n", "144"},
        {"*dpi: 120\n", "120"},
        {"! Xft.dpi: 192\nXcursor.size: 24\n", std::nullopt},  // a comment
        {"Xft.dpi: 96\nXft.dpi: 192\n", "192"},                // the last one counts
        {"", std::nullopt},
        {"Xft.Dpi: 110\n", "110"},                                  // by its class
        {"  Xft.dpi  :  150\n", "150"},                              // blanks around the name
        {"app.comment: a\\\nXft.dpi: 200\nXft.dpi: 100\n", "100"},  // a line continued
        {"Xft.dpi.other: 1\nXft.dpix: 2\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ResourceValue(c.resources, "Xft.dpi", "Xft.Dpi"), c.dpi) << c.resources;
}

// The resource manager keeps every name it parses until the process ends:
// only the lines that may set the value reach it, whatever else another
// program loads into the resources.
TEST(XResources, OnlyTheLinesThatMaySetTheValueAreKept) {
    const std::string resources =
        "app1.widget.background: #000000\n"
        "Xft.dpi:\t144\n"
        "! Xft.dpi: 1\n"
        "*Dpi: 120\n"
        "long.value: a\\\n continued\n"
        "Xft.?: 7\n"
        "no colon here dpi\n";
    EXPECT_EQ(LinesThatMaySet(resources, "Xft.dpi", "Xft.Dpi"), "Xft.dpi:\t144\n*Dpi: 120\n");
    EXPECT_EQ(LinesThatMaySet("", "Xft.dpi", "Xft.Dpi"), "");
}

// Each row leaves the better sources absent or unusable, so the expected source shows how far the
// search fell through.
TEST(DesktopDensity, TheScaleSettingThenTheResourcesThenTheServer) {
    // The setting counts in 1024ths of a dot per inch, so 144 is stored as 147456.
    const auto xsettings144 = Blob().Integer("Xft/DPI", 144 * 1024).Bytes();
    const auto xsettingsDefault = Blob().Integer("Xft/DPI", -1).Bytes();
    const auto xsettingsWithout = Blob().Integer("Gtk/CursorBlinkTime", 1200).Bytes();
    // Empty bytes stand for a screen with no settings manager.
    const std::vector<unsigned char> noManager;
    const struct {
        const char* what;
        const std::vector<unsigned char>& xsettings;
        const char* resources;
        std::optional<int> server;
        DensityReading expected;
    } cases[] = {
        {"the settings manager first", xsettings144, "Xft.dpi: 192\n", 120, {144, DensitySource::DesktopSettings}},
        {"-1 is the manager's default", xsettingsDefault, "Xft.dpi: 192\n", 120, {192, DensitySource::Resources}},
        {"a manager without the setting", xsettingsWithout, "Xft.dpi: 192\n", 120, {192, DensitySource::Resources}},
        {"fractions rounded", noManager, "Xft.dpi: 120.6\n", 96, {121, DensitySource::Resources}},
        {"not a number", noManager, "Xft.dpi: large\n", 120, {120, DensitySource::Server}},
        {"a number and more", noManager, "Xft.dpi: 144 dpi\n", 120, {120, DensitySource::Server}},
        {"out of range", noManager, "Xft.dpi: 100000\n", 120, {120, DensitySource::Server}},
        {"nothing but the server", noManager, "", 120, {120, DensitySource::Server}},
        {"a server without millimetres", noManager, "", std::nullopt, {96, DensitySource::Default}},
        {"a server out of range", noManager, "", 5, {96, DensitySource::Default}},
    };
    for (const auto& c : cases) {
        const DensityReading got = DesktopDensityOf(c.xsettings, c.resources, c.server);
        EXPECT_EQ(got.pixelsPerInch, c.expected.pixelsPerInch) << c.what;
        EXPECT_EQ(got.source, c.expected.source) << c.what;
    }
}

// Areas come as four numbers per desktop: x, y, width, height. Without a current desktop the first
// area is used.
TEST(WorkArea, TheCurrentDesktopsAreaClippedToTheScreen) {
    // Two desktops: a panel at the top of the first, at the bottom of the second.
    const std::vector<long> areas{0, 32, 1920, 1048, 0, 0, 1920, 1040};
    const Size screen{1920, 1080};
    EXPECT_EQ(WorkAreaOf(areas, std::nullopt, screen), (Rect{0, 32, 1920, 1048}));
    EXPECT_EQ(WorkAreaOf(areas, 1, screen), (Rect{0, 0, 1920, 1040}));
    EXPECT_EQ(WorkAreaOf(areas, 2, screen), std::nullopt) << "no such desktop";
    EXPECT_EQ(WorkAreaOf(areas, -1, screen), std::nullopt);
    EXPECT_EQ(WorkAreaOf(std::vector<long>{0, 0, 1920}, 0, screen), std::nullopt) << "three numbers are no area";
    // The right edge, 100 + 4000, is cut to 1920, leaving a width of 1820; the height is cut to
    // 1080.
    EXPECT_EQ(WorkAreaOf(std::vector<long>{100, 0, 4000, 4000}, 0, screen), (Rect{100, 0, 1820, 1080}));
    EXPECT_EQ(WorkAreaOf(std::vector<long>{2000, 0, 100, 100}, 0, screen), std::nullopt) << "off the screen";
}

}  // namespace
