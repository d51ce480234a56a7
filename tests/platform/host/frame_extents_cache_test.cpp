// The frames a window manager announced, and the estimate a window gets
// before its own frame is known.

#include <gtest/gtest.h>

#include "platform/host/x11/FrameExtentsCache.h"

using namespace platform;
using platform::x11::FrameExtentsCache;
using platform::x11::FrameKind;

namespace {

// The three kinds differ in their flags and the three frames below in their sizes, so a frame that
// comes back shows which window or kind it was learnt from.
constexpr FrameKind kFixed{false, false, true, true, false};
constexpr FrameKind kSizeable{false, true, true, true, true};
constexpr FrameKind kDialog{true, false, true, false, false};
constexpr FrameExtents kTitled{1, 22, 1, 1};
constexpr FrameExtents kThick{4, 26, 4, 4};
constexpr FrameExtents kBox{2, 20, 2, 2};

TEST(FrameExtentsCache, NothingIsKnownBeforeTheWindowManagerAnnouncesAFrame) {
    FrameExtentsCache cache;
    cache.Add(1, kFixed);
    EXPECT_EQ(cache.Of(1), std::nullopt);
    EXPECT_FALSE(cache.Known(1));
    EXPECT_EQ(cache.Of(2), std::nullopt) << "a window never added";
    // Window 2 was never added, so there is no kind to file its frame under.
    cache.Learn(2, kTitled);
    EXPECT_EQ(cache.Of(1), std::nullopt) << "an announcement for an unknown window teaches nothing";
}

TEST(FrameExtentsCache, AWindowsOwnFrameElseOneOfItsKind) {
    FrameExtentsCache cache;
    cache.Add(1, kFixed);
    cache.Add(2, kSizeable);
    cache.Learn(1, kTitled);
    cache.Learn(2, kThick);
    // Added after the frames were announced, window 3 finds the one of its kind at once. Window 4
    // is of a kind with none yet and gets nothing, although Latest has a frame to offer.
    cache.Add(3, kFixed);
    cache.Add(4, kDialog);
    EXPECT_EQ(cache.Of(3), kTitled) << "a fixed-size window is framed as the other fixed-size one";
    EXPECT_FALSE(cache.Known(3));
    EXPECT_EQ(cache.Of(4), std::nullopt) << "no dialog announced yet";
    EXPECT_EQ(cache.Latest(), kThick) << "the frame announced last, for any window";
    EXPECT_EQ(cache.KindOf(4), kDialog);
    cache.Learn(4, kBox);
    EXPECT_EQ(cache.Of(4), kBox);
    EXPECT_TRUE(cache.Known(4));
    // From here the estimate for kFixed is kThick while window 1 still has kTitled: a window's own
    // frame and its kind's estimate are kept apart.
    cache.Learn(3, kThick);
    EXPECT_EQ(cache.Of(3), kThick) << "its own frame wins over its kind's";
    EXPECT_EQ(cache.Of(1), kTitled) << "a window keeps its own frame when another of its kind changes";
    cache.Add(5, kFixed);
    EXPECT_EQ(cache.Of(5), kThick) << "a kind's estimate is its latest announcement";
}

// openbox announces 0,0,0,0 for a window it let go when it was hidden; the
// next calculator sized by that had its Enter row below the screen.
TEST(FrameExtentsCache, WhatIsAnnouncedForAHiddenWindowIsNoFrame) {
    FrameExtentsCache cache;
    cache.Add(1, kFixed);
    cache.Learn(1, kBox);  // the estimate asked for before it is shown
    EXPECT_EQ(cache.Of(1), kBox);
    cache.SetMapped(1, true);
    cache.Learn(1, kTitled);
    EXPECT_FALSE(cache.Withdrawn(1));
    // The hiding must be noted before the zeros arrive. They would otherwise replace the frame of
    // window 1, the estimate for kFixed and Latest, which are the three things checked below. The
    // kBox learnt before the first showing did count, so it is being hidden again that shuts
    // announcements out.
    cache.SetMapped(1, false);
    EXPECT_TRUE(cache.Withdrawn(1));
    cache.Learn(1, FrameExtents{0, 0, 0, 0});
    EXPECT_EQ(cache.Of(1), kTitled);
    cache.Add(2, kFixed);
    EXPECT_EQ(cache.Of(2), kTitled) << "the next window of its kind";
    EXPECT_EQ(cache.Latest(), kTitled);
    cache.SetMapped(1, true);
    cache.Learn(1, kThick);
    EXPECT_EQ(cache.Of(1), kThick) << "shown again, its frame counts again";
}

TEST(FrameExtentsCache, AForgottenWindowsFrameStillServesAsTheEstimate) {
    FrameExtentsCache cache;
    cache.Add(1, kDialog);
    cache.Learn(1, kBox);
    // Only the window's own entry goes; the estimate for its kind outlives it.
    cache.Forget(1);
    EXPECT_EQ(cache.Of(1), std::nullopt);
    cache.Add(2, kDialog);
    EXPECT_EQ(cache.Of(2), kBox) << "the next message box is framed as the last one was";
}

}  // namespace
