// The settings file's watcher: one call for each way a user or an editor
// changes the file, none for the folder's other files, and a watch that
// follows its folder.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/posix/FileChangeWatcher.h"
#include "CallCounter.h"

using namespace platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Watch : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("file-change-watcher-" + std::to_string(getpid()));
    fs::path file = folder / "locale.conf";
    CallCounter counter;
    Watch() { fs::create_directories(folder); }
    ~Watch() override { fs::remove_all(folder); }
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
             Write(folder / "locale.conf.new", "LANG=C\n");
             fs::rename(folder / "locale.conf.new", file);
         },
         1},
        {"another file written", [&] { Write(folder / "other.conf", "x\n"); }, 0},
        {"another file renamed", [&] { fs::rename(folder / "other.conf", folder / "else.conf"); }, 0},
        {"removed", [&] { fs::remove(file); }, 1},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(counter.Take(step.calls ? 2000ms : 300ms), step.calls) << step.what;
    }
}

// The folder deleted (rm -rf), made again, renamed away and back: the watch
// follows it all the way, and each step that can change the file is a call.
TEST_F(Watch, TheWatchFollowsItsFolderGoingAndComingBack) {
    auto watcher = FileChangeWatcher::Start(file, [this] { counter.Call(); });
    ASSERT_NE(watcher, nullptr);
    const fs::path moved = folder.string() + ".moved";
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"the folder removed with the file", [&] {
             Write(file, "LANG=C\n");
             counter.Take(2000ms);
             fs::remove_all(folder);
         }},
        {"the folder made again with the file", [&] {
             fs::create_directories(folder);
             Write(file, "LC_NUMERIC=de_DE.UTF-8\n");
         }},
        {"the file written in the new folder", [&] { Write(file, "LANG=C\n"); }},
        {"the folder renamed away", [&] { fs::rename(folder, moved); }},
        {"the folder renamed back", [&] { fs::rename(moved, folder); }},
        {"the file written after all that", [&] { Write(file, "LC_NUMERIC=C\n"); }},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_GE(counter.Take(2000ms), 1) << step.what;
    }
    // Nothing but the file's own changes once the folder is back.
    Write(folder / "other.conf", "x\n");
    EXPECT_EQ(counter.Take(300ms), 0);
    fs::remove_all(moved);
}

TEST_F(Watch, AFolderMissingAtTheStartIsWatchedFromAbove) {
    fs::remove_all(folder);
    auto watcher = FileChangeWatcher::Start(folder / "config" / "locale.conf", [this] { counter.Call(); });
    ASSERT_NE(watcher, nullptr);
    fs::create_directories(folder / "config");
    Write(folder / "config" / "locale.conf", "LANG=C\n");
    EXPECT_GE(counter.Take(2000ms), 1);
    Write(folder / "config" / "locale.conf", "LC_NUMERIC=C\n");
    EXPECT_EQ(counter.Take(2000ms), 1);
}

}  // namespace
