// What the windowing hosts share: a change of the settings file and the
// session's end reach the application as its two messages through the wake
// a host's loop polls, and the fonts are not waited for once the session
// asked to end.  Each case runs in a process of its own (CTest runs every
// case apart), so the signal handlers one installs touch no other.

#include <poll.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "platform/host/shared/HostServices.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

using namespace platform;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace {

// Whether the wake became readable within `limit`; it is emptied after.
bool Woken(const HostServices& services, milliseconds limit) {
    pollfd fd{services.WakeDescriptor(), POLLIN, 0};
    const bool woken = poll(&fd, 1, int(limit.count())) == 1;
    services.TakeWakes();
    return woken;
}

// A font engine that is not made until the test lets it; the loader's
// thread, left to finish on its own, shares the latch.
struct SlowFonts {
    struct Latch {
        std::mutex mutex;
        std::condition_variable cv;
        bool go = false;
    };
    std::shared_ptr<Latch> latch = std::make_shared<Latch>();
    FontEngineLoader::Maker Maker() const {
        return [latch = latch] {
            std::unique_lock lock(latch->mutex);
            latch->cv.wait(lock, [&] { return latch->go; });
            return CreateBlankFontEngine();
        };
    }
    ~SlowFonts() {
        std::lock_guard lock(latch->mutex);
        latch->go = true;
        latch->cv.notify_all();
    }
};

struct Services : ::testing::Test {
    testsupport::TemporaryFolder config{"host-services"};
    testsupport::ScopedEnvironment xdg{"XDG_CONFIG_HOME", config.Path().c_str()};
    Message stamp = [] {
        Message m;
        m.time = 4242;
        m.cursor = {12, 34};
        return m;
    }();
};

TEST_F(Services, AChangedSettingsFileAndTheSessionsEndAreAnnouncedToTheApplication) {
    HostServices services([] { return CreateBlankFontEngine(); });
    ASSERT_GE(services.WakeDescriptor(), 0);
    MessageQueue queue;
    EXPECT_EQ(services.TakeAnnouncements(queue, stamp), 0);

    std::ofstream(config.Path() / "locale.conf") << "LC_NUMERIC=de_DE.UTF-8\n";
    ASSERT_TRUE(Woken(services, 2000ms)) << "a change of locale.conf woke no loop";
    raise(SIGTERM);
    const auto until = steady_clock::now() + 2s;
    while (!services.EndRequested() && steady_clock::now() < until) Woken(services, 100ms);
    ASSERT_TRUE(services.EndRequested());

    ASSERT_EQ(services.TakeAnnouncements(queue, stamp), 2);
    for (const std::uint32_t code : {WM_SETTINGCHANGE, WM_ENDSESSION}) {
        const std::optional<Message> m = queue.Take();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->code, code);
        EXPECT_EQ(m->target, kNoWindow);
        EXPECT_EQ(m->time, stamp.time);
        EXPECT_EQ(m->cursor, stamp.cursor);
    }
    EXPECT_EQ(services.TakeAnnouncements(queue, stamp), 0) << "each is announced once";
    EXPECT_FALSE(services.EndRequested());
}

TEST_F(Services, AWakeFromAnyThreadIsTakenOnce) {
    HostServices services([] { return CreateBlankFontEngine(); });
    EXPECT_FALSE(services.TakeWakeRequest());
    services.WakeFromAnyThread();
    EXPECT_TRUE(Woken(services, 1000ms));
    EXPECT_TRUE(services.TakeWakeRequest());
    EXPECT_FALSE(services.TakeWakeRequest());
    // A plain wake (a watcher's) asks the pump for nothing more.
    services.Wake();
    EXPECT_TRUE(Woken(services, 1000ms));
    EXPECT_FALSE(services.TakeWakeRequest());
    EXPECT_FALSE(Woken(services, 0ms)) << "the wakes were not all taken";
}

// A session that ends during start-up is not held up by fonts that take long.
TEST_F(Services, TheFontsAreNotWaitedForOnceTheSessionAskedToEnd) {
    const SlowFonts slow;
    HostServices services(slow.Maker());
    raise(SIGTERM);
    const auto until = steady_clock::now() + 2s;
    while (!services.EndRequested() && steady_clock::now() < until) Woken(services, 100ms);
    const auto start = steady_clock::now();
    EXPECT_NE(services.TakeFonts(), nullptr);
    EXPECT_LT(steady_clock::now() - start, FontEngineLoader::kDefaultLimit / 2);
    EXPECT_TRUE(services.EndRequested()) << "taking the fonts took the request";
}

TEST(CannotOpenDisplay, SaysWhatToSet) {
    EXPECT_EQ(CannotOpenDisplay("DISPLAY is not set"),
              "cannot open the display (DISPLAY is not set): set DISPLAY to a running X server, or WAYLAND_DISPLAY");
}

}  // namespace
