// A resource folder set at run time replaces the embedded resources file by
// file; what it cannot give is an error naming the path, and names never
// leave the folder.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/Resources.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The span borrows the text and leaves out its terminating zero. Callers pass string literals,
// which last as long as the program, so the bytes cannot go away under a registered resource.
std::span<const std::uint8_t> Bytes(const char* text) {
    return {reinterpret_cast<const std::uint8_t*>(text), std::char_traits<char>::length(text)};
}

// An absent resource reads as "(none)" and an empty one as "", so a test can tell the two apart.
std::string Text(const std::optional<std::span<const std::uint8_t>>& bytes) {
    return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : "(none)";
}

struct ResourceFolderTest : ::testing::Test {
    // The process id and the test name keep test programs running at the same time, and tests
    // within one, out of each other's files.
    fs::path root = fs::temp_directory_path() / ("resource-folder-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Members are initialised in order of declaration, so this must stay below root.
    fs::path folder = root / "resources";
    ResourceFolderTest() {
        fs::create_directories(folder);
        RegisterResource("fixture_a.txt", Bytes("embedded A"));
        RegisterResource("fixture_b.txt", Bytes("embedded B"));
    }
    ~ResourceFolderTest() override {
        // The setting outlives the fixture: left in place, it would point the next test at a
        // folder deleted on the next line.
        SetResourceFolder({});
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the test's next step looks for it.
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // The message of the EResourceError that fn throws, "" if none.
    template <class Fn>
    static std::string ErrorOf(Fn fn) {
        // Another exception type passes through and fails the test. If nothing is thrown, the
        // callers' searches in "" find nothing, so a missing error fails as well.
        try {
            fn();
        } catch (const EResourceError& e) {
            return e.Message();
        }
        return "";
    }
};

TEST_F(ResourceFolderTest, TheFolderReplacesFileByFileAndTheRestStaysEmbedded) {
    Write(folder / "fixture_a.txt", "folder A");
    Write(folder / "only_here.txt", "folder only");
    SetResourceFolder(folder);
    EXPECT_EQ(ResourceFolder(), folder);
    // The four lookups cover a name in both places, embedded only, in the folder only, and in
    // neither.
    EXPECT_EQ(Text(FindResource("fixture_a.txt")), "folder A");
    EXPECT_EQ(Text(FindResource("fixture_b.txt")), "embedded B");
    EXPECT_EQ(Text(FindResource("only_here.txt")), "folder only");
    EXPECT_EQ(Text(FindResource("nowhere.txt")), "(none)");
    SetResourceFolder({});
    EXPECT_EQ(Text(FindResource("fixture_a.txt")), "embedded A");
}

TEST_F(ResourceFolderTest, BytesHandedOutStayValidWhenTheFolderChanges) {
    Write(folder / "fixture_a.txt", "folder A");
    SetResourceFolder(folder);
    // A span owns nothing, so the last check reads memory that must have survived both the rewrite
    // on disk and the switch to another folder.
    const auto first = FindResource("fixture_a.txt");
    Write(folder / "fixture_a.txt", "changed on disk");
    EXPECT_EQ(Text(FindResource("fixture_a.txt")), "folder A") << "each file is read once";
    fs::create_directory(root / "other");
    Write(root / "other" / "fixture_a.txt", "other A");
    SetResourceFolder(root / "other");
    EXPECT_EQ(Text(FindResource("fixture_a.txt")), "other A");
    EXPECT_EQ(Text(first), "folder A");
}

TEST_F(ResourceFolderTest, AFolderThatCannotBeUsedIsAnErrorNamingItAndChangesNothing) {
    Write(folder / "fixture_a.txt", "folder A");
    // A working folder is set first, so that the failed calls below have something they could
    // wrongly replace.
    SetResourceFolder(folder);
    Write(root / "plain_file", "x");
    const struct {
        fs::path path;
        const char* why;
    } cases[] = {
        {root / "missing", "does not exist"},
        {root / "plain_file", "is not a folder"},
    };
    for (const auto& c : cases) {
        const std::string message = ErrorOf([&] { SetResourceFolder(c.path); });
        EXPECT_NE(message.find(c.path.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
    EXPECT_EQ(ResourceFolder(), folder);
    EXPECT_EQ(Text(FindResource("fixture_a.txt")), "folder A");
}

TEST_F(ResourceFolderTest, AFileThatCannotBeReadOrIsTooLargeIsAnErrorNamingIt) {
    // The links point at each other, so resolving either fails with an error other than "no such
    // file", which a dangling link would give.
    fs::create_symlink("loop_b", folder / "loop_a");
    fs::create_symlink("loop_a", folder / "loop_b");
    // Something under a resource's name that is no file was meant to replace
    // it: an error, not the embedded one in silence.
    fs::create_directory(folder / "fixture_b.txt");
    // Opening a pipe for reading normally waits for a writer, so a lookup that opened it before
    // checking its type could hang here.
    ASSERT_EQ(mkfifo((folder / "pipe.toml").c_str(), 0600), 0);
    std::ofstream(folder / "huge.toml").close();
    // Resizing sets the length without writing the contents. One file is a byte over the limit and
    // the other exactly at it, which pins the limit as inclusive.
    fs::resize_file(folder / "huge.toml", kMaxResourceBytes + 1);
    std::ofstream(folder / "largest.toml").close();
    fs::resize_file(folder / "largest.toml", kMaxResourceBytes);
    SetResourceFolder(folder);
    const std::string loop = ErrorOf([] { FindResource("loop_a"); });
    EXPECT_NE(loop.find((folder / "loop_a").string()), std::string::npos) << loop;
    for (const char* name : {"fixture_b.txt", "pipe.toml"}) {
        const std::string error = ErrorOf([name] { FindResource(name); });
        EXPECT_NE(error.find((folder / name).string() + ": not a regular file"), std::string::npos) << error;
    }
    const std::string huge = ErrorOf([] { FindResource("huge.toml"); });
    EXPECT_NE(huge.find((folder / "huge.toml").string()), std::string::npos) << huge;
    EXPECT_NE(huge.find(std::to_string(kMaxResourceBytes) + " bytes allowed"), std::string::npos) << huge;
    const auto largest = FindResource("largest.toml");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), kMaxResourceBytes);
    if (geteuid() != 0) {  // permissions do not stop the superuser
        Write(folder / "locked.toml", "x");
        // The fixture can still delete this file, because removal needs rights on the folder and
        // not on the file.
        fs::permissions(folder / "locked.toml", fs::perms::none);
        EXPECT_NE(ErrorOf([] { FindResource("locked.toml"); }).find("locked.toml"), std::string::npos);
    }
}

TEST_F(ResourceFolderTest, NamesThatAreNoBaseNamesNeverReachTheFileSystem) {
    // Both files exist, so a name that got through would return their text instead of "(none)".
    Write(root / "secret.txt", "outside the folder");
    fs::create_directory(folder / "sub");
    Write(folder / "sub" / "inner.txt", "in a subfolder");
    SetResourceFolder(folder);
    for (const char* name : {"../secret.txt", "sub/inner.txt", "sub\\inner.txt", ".", "..", ""}) {
        EXPECT_EQ(Text(FindResource(name)), "(none)") << name;
    }
    // The length of 31 keeps the zero and the 17 characters after it in the name. Cut at the zero,
    // it would be "fixture_a.txt" and give "embedded A".
    EXPECT_EQ(Text(FindResource(std::string_view("fixture_a.txt\0/../../secret.txt", 31))), "(none)");
}

}  // namespace
