// Where libX11 is told to keep its parsed Compose table: a private folder of
// the program's own, unless the user already has a place for it.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "../support/ScopedEnvironment.h"
#include "../support/TemporaryFolder.h"
#include "platform/host/x11/ComposeCache.h"

using testsupport::ScopedEnvironment;

namespace {

namespace fs = std::filesystem;

// Runs UseComposeCache against a throwaway home and cache folder and checks the path it returns,
// the value it leaves in XCOMPOSECACHE and the permissions of what it made. Each test sets HOME,
// XDG_CACHE_HOME and XCOMPOSECACHE before the call, since the choice is made from them. An empty
// result means the call chose no folder and left the variable as it was.
class ComposeCache : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(dir_ / "home"); }

    std::string Home() const { return (dir_ / "home").string(); }
    std::string Ours(const fs::path& cache) const {
        return (cache / program_invocation_short_name / "compose").string();
    }
    // A path that cannot be read gives 0, so a folder that was never made fails the comparison
    // with 0700. The mask keeps the set-id and sticky bits too, so one of those set would also
    // show.
    static unsigned ModeOf(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    }

    testsupport::TemporaryFolder folder_{"compose-cache"};
    // Initialised from folder_, so it has to stay declared after it.
    const fs::path dir_ = folder_.Path();
};

TEST_F(ComposeCache, APrivateFolderOfTheProgramsOwnUnderTheUsersCache) {
    const std::string cache = (dir_ / "xdg-cache").string();
    const ScopedEnvironment home("HOME", Home().c_str());
    const ScopedEnvironment xdg("XDG_CACHE_HOME", cache.c_str());
    const ScopedEnvironment named("XCOMPOSECACHE", nullptr);
    EXPECT_EQ(platform::x11::UseComposeCache(), Ours(cache));
    EXPECT_STREQ(std::getenv("XCOMPOSECACHE"), Ours(cache).c_str());
    EXPECT_EQ(ModeOf(Ours(cache)), 0700u);
    EXPECT_EQ(ModeOf(cache), 0700u) << "a cache folder made here is private too";
}

TEST_F(ComposeCache, WithoutAnAbsoluteCacheFolderTheHomesCacheIsUsed) {
    const ScopedEnvironment home("HOME", Home().c_str());
    // A relative path does not count as a cache folder, so the answer falls back to .cache in the
    // home. SetUp makes only the home, which leaves .cache for the call to create.
    const ScopedEnvironment xdg("XDG_CACHE_HOME", "relative/cache");
    const ScopedEnvironment named("XCOMPOSECACHE", nullptr);
    EXPECT_EQ(platform::x11::UseComposeCache(), Ours(dir_ / "home" / ".cache"));
}

// The user's own choices stand, and a folder others could fill is not used:
// libX11 would read a table from it.
TEST_F(ComposeCache, TheUsersChoiceStandsAndAFolderOthersMayWriteIsRefused) {
    struct Case {
        const char* what;
        bool xcomposecache, homeCache, groupWritable, link;
    };
    const Case cases[] = {
        {"XCOMPOSECACHE already set", true, false, false, false},
        {"~/.compose-cache exists", false, true, false, false},
        {"our folder is group-writable", false, false, true, false},
        {"our folder is a link", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A cache folder for each case, so what one case prepares cannot decide the next.
        const fs::path cache = dir_ / c.what;
        const ScopedEnvironment home("HOME", Home().c_str());
        const ScopedEnvironment xdg("XDG_CACHE_HOME", cache.c_str());
        const ScopedEnvironment named("XCOMPOSECACHE", c.xcomposecache ? "/somewhere/else" : nullptr);
        if (c.homeCache) fs::create_directories(dir_ / "home" / ".compose-cache");
        if (c.groupWritable) {
            // The mode is set in a second step because the umask may clear the group's write bit
            // when the folder is created.
            fs::create_directories(Ours(cache));
            ::chmod(Ours(cache).c_str(), 0770);
        }
        if (c.link) {
            fs::create_directories(dir_ / "elsewhere");
            // Only the parent is made, as the last part of the path must be free for the link.
            fs::create_directories(cache / program_invocation_short_name);
            fs::create_directory_symlink(dir_ / "elsewhere", Ours(cache));
        }
        EXPECT_EQ(platform::x11::UseComposeCache(), "");
        const char* now = std::getenv("XCOMPOSECACHE");
        EXPECT_EQ(now ? std::string(now) : "", c.xcomposecache ? "/somewhere/else" : "");
        // The home is shared by the cases; left here, this folder would cause the refusal in the
        // later ones and hide what they test.
        fs::remove_all(dir_ / "home" / ".compose-cache");
    }
}

// A FIFO where libX11 looks for its table would hold its open() for ever:
// whatever is not a regular file is taken out before the folder is named,
// and the tables already there stay.
TEST_F(ComposeCache, EntriesThatAreNoRegularFilesAreTakenOut) {
    const fs::path cache = dir_ / "xdg-cache";
    const fs::path ours = Ours(cache);
    fs::create_directories(ours / "a-folder");
    ASSERT_EQ(::mkfifo((ours / "a-fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", ours / "a-link");
    { std::ofstream(ours / "a-table") << "parsed"; }
    const ScopedEnvironment home("HOME", Home().c_str());
    const ScopedEnvironment xdg("XDG_CACHE_HOME", cache.c_str());
    const ScopedEnvironment named("XCOMPOSECACHE", nullptr);
    EXPECT_EQ(platform::x11::UseComposeCache(), ours.string());
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(ours)) left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"a-table"});
}

// What cannot be taken out (a folder with something in it) keeps the folder
// from being named at all.
TEST_F(ComposeCache, AFolderThatKeepsSuchAnEntryIsRefused) {
    const fs::path cache = dir_ / "xdg-cache";
    fs::create_directories(fs::path(Ours(cache)) / "full" / "inside");
    const ScopedEnvironment home("HOME", Home().c_str());
    const ScopedEnvironment xdg("XDG_CACHE_HOME", cache.c_str());
    const ScopedEnvironment named("XCOMPOSECACHE", nullptr);
    EXPECT_EQ(platform::x11::UseComposeCache(), "");
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
}

}  // namespace
