// A load that runs out of memory is a reading error like any other, not a
// std::bad_alloc escaping to whoever asked for the window.  This program
// replaces the global allocation functions, so it holds only these tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "support/AppFixture.h"

#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/FormLayout.h"

namespace {

// Allocations larger than this fail while a test sets it.
std::size_t gFailAbove = static_cast<std::size_t>(-1);

void* Allocate(std::size_t size) {
    if (size > gFailAbove) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

struct FailLargeAllocations {
    explicit FailLargeAllocations(std::size_t above) { gFailAbove = above; }
    ~FailLargeAllocations() { gFailAbove = static_cast<std::size_t>(-1); }
};

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

// Regression: std::bad_alloc escaped the load of a window whose pixels did
// not fit in memory.
TEST(LoadOutOfMemory, BuildingTheWindowIsAReadingError) {
    testsupport::AppRig rig;
    FormLayout l = testsupport::FourButtonLayout();
    l.clientSize = {4000, 4000};  // 64 MB of pixels, within the limits
    try {
        FailLargeAllocations fail(16 << 20);
        rig.MakeForm(l);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading test.toml: not enough memory to build the window");
    }
    EXPECT_TRUE(rig.app.Forms().empty());
    EXPECT_EQ(rig.host.WindowCount(), 0u);
}

TEST(LoadOutOfMemory, ReadingTheTextIsAReadingError) {
    const std::string text =
        "[form]\nname = \"F\"\nleft = 1\ntop = 2\nclient_width = 30\nclient_height = 40\n"
        "caption = \"" +
        std::string(2 << 20, 'c') + "\"\n";
    try {
        FailLargeAllocations fail(1 << 20);
        ParseFormLayout(text, "big.toml");
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading big.toml: not enough memory to read it");
    }
}

}  // namespace
