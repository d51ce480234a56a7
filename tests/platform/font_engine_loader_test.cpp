// The font engine's hand-over from its thread: the engine when it is made in
// time, blank faces when it is not or the start-up is to end, and never a
// wait without a bound.

#include "platform/fonts/FontEngineLoader.h"

#include <chrono>
#include <future>
#include <memory>

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono_literals;

// An engine that names its faces "made", to tell it from the blank one.
class MadeEngine final : public FontEngine {
public:
    std::shared_ptr<const FontFace> Open(const FontRequest& request) override {
        struct Face final : FontFace {
            int height;
            explicit Face(int h) : height(h) {}
            int CellHeight() const override { return height; }
            int Ascent() const override { return height; }
            int TextWidth(std::string_view) const override { return 0; }
            void DrawText(PixelBuffer&, Rect, Point, std::string_view, Color) const override {}
            std::string ResolvedFamily() const override { return "made"; }
        };
        return std::make_shared<Face>(request.pixelHeight);
    }
};

TEST(FontEngineLoader, HandsOverTheEngineItMade) {
    FontEngineLoader loader([] { return std::make_unique<MadeEngine>(); });
    EXPECT_EQ(loader.Take(60s)->Open({"Digital", 24, true})->ResolvedFamily(), "made");
}

// The font thread stuck in a library (a cache it cannot stop reading): the
// GUI thread goes on with blank faces that still measure.
TEST(FontEngineLoader, AThreadThatDoesNotAnswerInTimeGivesBlankFaces) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto stuck = [released] {
        released.wait();
        return std::unique_ptr<FontEngine>(std::make_unique<MadeEngine>());
    };
    for (const bool givingUp : {false, true}) {
        FontEngineLoader loader(stuck);
        const auto engine = givingUp ? loader.Take(60s, [] { return true; }) : loader.Take(50ms);
        const auto face = engine->Open({"MS Sans Serif", 13, true});
        EXPECT_EQ(face->ResolvedFamily(), "") << givingUp;
        EXPECT_EQ(face->CellHeight(), 13) << givingUp;
        EXPECT_EQ(face->TextWidth("1234"), 4 * 6) << givingUp;
    }
    release.set_value();
}

}  // namespace
}  // namespace platform
