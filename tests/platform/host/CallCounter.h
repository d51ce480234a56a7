#pragma once
// Counts the calls a service's own thread makes (a watcher's change, a
// signal's wake), for a test to wait for them with a bound.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

struct CallCounter {
    std::mutex mutex;
    std::condition_variable cv;
    int calls = 0;
    void Call() {
        std::lock_guard lock(mutex);
        ++calls;
        cv.notify_all();
    }
    // The calls that came, the first within `first`, each further one within `quiet` of the last.
    int Take(std::chrono::milliseconds first, std::chrono::milliseconds quiet = std::chrono::milliseconds(300)) {
        std::unique_lock lock(mutex);
        cv.wait_for(lock, first, [&] { return calls > 0; });
        while (cv.wait_for(lock, quiet, [&, before = calls] { return calls != before; })) {}
        return std::exchange(calls, 0);
    }
};
