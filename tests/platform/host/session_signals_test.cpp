// The session's signals as a request to end: one request per signal or
// burst, never a death by signal, before, during or after the program's
// life with an instance.  Each case runs in a process of its own (CTest runs
// every case apart), so the handlers one installs touch no other.

#include <csignal>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include "platform/posix/SessionSignals.h"
#include "CallCounter.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

// These cases go on after their signals: no end of the process set.
constexpr std::optional<std::chrono::milliseconds> kNoEnd;

TEST(SessionSignals, EachSessionSignalBecomesOneRequest) {
    for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
        CallCounter wakes;
        auto signals = SessionSignals::Install([&wakes] { wakes.Call(); }, kNoEnd);
        ASSERT_NE(signals, nullptr);
        EXPECT_FALSE(signals->Requested());
        raise(signal);
        ASSERT_GE(wakes.Take(2000ms), 1) << signal;
        EXPECT_TRUE(signals->Requested()) << signal;
        EXPECT_TRUE(signals->TakeRequest()) << signal;
        EXPECT_FALSE(signals->TakeRequest()) << signal;
    }
}

TEST(SessionSignals, OneInstanceAtATime) {
    auto first = SessionSignals::Install({}, kNoEnd);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SessionSignals::Install({}, kNoEnd), nullptr);
    first.reset();
    EXPECT_NE(SessionSignals::Install({}, kNoEnd), nullptr);
}

// A storm of signals is a request, and one arriving once the instance is gone
// (the program is shutting down) is let go: the process lives on.
TEST(SessionSignals, NoSignalEndsTheProcessBeforeOrAfterTheRequest) {
    {
        CallCounter wakes;
        auto signals = SessionSignals::Install([&wakes] { wakes.Call(); }, kNoEnd);
        ASSERT_NE(signals, nullptr);
        for (int i = 0; i < 200; ++i) raise(i % 2 ? SIGTERM : SIGINT);
        ASSERT_GE(wakes.Take(2000ms), 1);
        EXPECT_TRUE(signals->TakeRequest());
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) raise(signal);
    SUCCEED() << "still running after the signals that came after the instance";
    // And a new instance starts with no request left over from them.
    auto again = SessionSignals::Install({}, kNoEnd);
    ASSERT_NE(again, nullptr);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(again->Requested());
}

TEST(SessionSignals, ASignalIgnoredAtTheStartStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);
    CallCounter wakes;
    auto signals = SessionSignals::Install([&wakes] { wakes.Call(); }, kNoEnd);
    ASSERT_NE(signals, nullptr);
    raise(SIGHUP);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(signals->Requested());
}

// From the first line of main() to Install, a signal waits; Install makes it
// the request it is.
TEST(SessionSignals, ASignalBeforeInstallWaitsForIt) {
    SessionSignals::HoldUntilInstalled();
    raise(SIGTERM);
    CallCounter wakes;
    auto signals = SessionSignals::Install([&wakes] { wakes.Call(); }, kNoEnd);
    ASSERT_NE(signals, nullptr);
    ASSERT_GE(wakes.Take(2000ms), 1);
    EXPECT_TRUE(signals->TakeRequest());
}

// Whoever started the program may have blocked one of them for it: that
// one stays blocked whether or not HoldUntilInstalled held the others.
TEST(SessionSignals, ASignalBlockedAtTheStartStaysBlocked) {
    for (const bool held : {false, true}) {
        sigset_t hangUp;
        sigemptyset(&hangUp);
        sigaddset(&hangUp, SIGHUP);
        ASSERT_EQ(pthread_sigmask(SIG_SETMASK, &hangUp, nullptr), 0);
        if (held) SessionSignals::HoldUntilInstalled();
        auto signals = SessionSignals::Install({});
        ASSERT_NE(signals, nullptr);
        sigset_t now;
        ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &now), 0);
        EXPECT_EQ(sigismember(&now, SIGHUP), 1) << (held ? "held" : "never held");
        EXPECT_EQ(sigismember(&now, SIGTERM), 0) << (held ? "held" : "never held");
    }
}

TEST(SessionSignals, ABrokenPipeIsAFailedWriteNotADeath) {
    for (const bool held : {true, false}) {
        std::signal(SIGPIPE, SIG_DFL);
        std::unique_ptr<SessionSignals> signals;
        if (held)
            SessionSignals::HoldUntilInstalled();
        else
            signals = SessionSignals::Install({}, kNoEnd);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        close(fds[0]);
        errno = 0;
        EXPECT_EQ(write(fds[1], "x", 1), -1) << held;
        EXPECT_EQ(errno, EPIPE) << held;
        close(fds[1]);
        if (held) signals = SessionSignals::Install({}, kNoEnd);
    }
}

// A loop that never takes the request (its thread held by another program)
// does not keep the process: it ends with the log-off's exit code, and says so.
TEST(SessionSignalsDeathTest, ARequestNobodyAnswersEndsTheProcessWithZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                auto signals = SessionSignals::Install({}, 100ms);
                raise(signal);
                for (;;) pause();
            },
            ::testing::ExitedWithCode(0), "did not end in time")
            << signal;
    }
}

// Taking the request is no answer: a shutdown that then hangs, after the
// instance is gone, still ends.
TEST(SessionSignalsDeathTest, AShutdownThatHangsAfterTheRequestEndsToo) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CallCounter wakes;
            auto signals = SessionSignals::Install([&wakes] { wakes.Call(); }, 100ms);
            raise(SIGTERM);
            if (wakes.Take(2000ms) < 1 || !signals->TakeRequest()) std::_Exit(3);
            signals.reset();
            for (;;) pause();
        },
        ::testing::ExitedWithCode(0), "did not end in time");
}

}  // namespace
