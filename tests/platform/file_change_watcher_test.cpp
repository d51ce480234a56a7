// The settings file's watcher: one call for each way a user or an editor
// changes the file, none for the folder's other files.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/host/sdl/FileChangeWatcher.h"

using namespace platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Counts the calls a file watcher makes and compares them with the changes made to the file. The
// count is guarded by a mutex and awaited on a condition variable, so the callback may come from a
// thread other than the test's. Each test works in a temporary folder created before it and
// removed after it.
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
    int Take(std::chrono::milliseconds first, std::chrono::milliseconds quiet = 300ms) {
        std::unique_lock lock(mutex);
        // The predicate also catches a call made before the wait began. A timeout simply falls
        // through with a count of 0.
        cv.wait_for(lock, first, [&] { return calls > 0; });
        // Each round remembers the count anew and ends after a quiet spell, so a change reported
        // twice is counted as 2 rather than passing.
        while (cv.wait_for(lock, quiet, [&, before = calls] { return calls != before; })) {}
        return std::exchange(calls, 0);
    }
};

struct Watch : ::testing::Test {
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("file-change-watcher-" + std::to_string(getpid()));
    fs::path file = folder / "locale.conf";
    CallCounter counter;
    Watch() { fs::create_directories(folder); }
    ~Watch() override { fs::remove_all(folder); }
    // The stream is a temporary, so the file is written and closed by the end of the statement.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
};

TEST_F(Watch, OneCallPerChangeOfTheFileAndNoneForItsNeighbours) {
    auto watcher = FileChangeWatcher::Start(file, [this] { counter.Call(); });
    ASSERT_NE(watcher, nullptr);
    const struct {
        const char* what;
        std::function<void()> change;
        int calls;
    } steps[] = {
        {"created", [&] { Write(file, "LC_NUMERIC=C\n"); }, 1},
        {"written", [&] { Write(file, "LC_NUMERIC=de_DE.UTF-8\n"); }, 1},
        {"replaced by rename, as editors save",
         [&] {
             // Writing the new file under its own name must not count; the rename onto the watched
             // name is the one change.
             Write(folder / "locale.conf.new", "LANG=C\n");
             fs::rename(folder / "locale.conf.new", file);
         },
         1},
        {"another file written", [&] { Write(folder / "other.conf", "x\n"); }, 0},
        {"another file renamed", [&] { fs::rename(folder / "other.conf", folder / "else.conf"); }, 0},
        {"removed", [&] { fs::remove(file); }, 1},
    };
    // The order matters: later steps rename and remove files that earlier ones wrote.
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(counter.Take(step.calls ? 2000ms : 300ms), step.calls) << step.what;
    }
}

TEST_F(Watch, TheFolderGoingIsAChangeAndAMissingFolderIsNotWatched) {
    // The file does not exist yet; an existing folder is enough to start.
    auto watcher = FileChangeWatcher::Start(file, [this] { counter.Call(); });
    ASSERT_NE(watcher, nullptr);
    fs::remove_all(folder);
    EXPECT_EQ(counter.Take(2000ms), 1);
    EXPECT_EQ(FileChangeWatcher::Start(file, [] {}), nullptr);
}

}  // namespace
