// The reading rule for files that others control: what is read, what is
// refused and why, and that nothing blocks or reads past its limit.

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "../platform/support/TemporaryFolder.h"
#include "base/BoundedFile.h"
#include "base/MappedFile.h"

namespace base {
namespace {

namespace fs = std::filesystem;

class BoundedFileTest : public ::testing::Test {
protected:
    void Write(const fs::path& path, const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    static std::string Text(const BoundedFile& f) { return std::string(f.bytes.begin(), f.bytes.end()); }

#ifndef _WIN32
    // Whether `read` failed, and its error, as a user whom permissions stop:
    // this one, or (as permissions do not stop the superuser) `nobody` in a
    // child process when the test runs as root.
    template <typename Read>
    std::pair<bool, std::string> ReadUnprivileged(Read read) const {
        if (geteuid() != 0) {
            const BoundedFile f = read();
            return {f.status == FileStatus::Failed, f.error};
        }
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        int answer[2];
        if (pipe(answer) != 0) return {false, "no pipe"};
        const pid_t child = fork();
        if (child == 0) {
            close(answer[0]);
            const passwd* nobody = getpwnam("nobody");
            const uid_t uid = nobody ? nobody->pw_uid : 65534;
            const gid_t gid = nobody ? nobody->pw_gid : 65534;
            std::string said = "cannot become nobody";
            if (setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0) {
                const BoundedFile f = read();
                said = (f.status == FileStatus::Failed ? "F" : "-") + f.error;
            }
            if (write(answer[1], said.data(), said.size()) < 0) {}
            _exit(0);
        }
        close(answer[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) said.append(buffer, std::size_t(n));
        close(answer[0]);
        waitpid(child, nullptr, 0);
        if (said.empty() || (said[0] != 'F' && said[0] != '-')) return {false, said};
        return {said[0] == 'F', said.substr(1)};
    }
#endif

    testsupport::TemporaryFolder folder_{"bounded-file"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(BoundedFileTest, ReadsARegularFileUpToItsLimit) {
    Write(dir_ / "small", "LANG=C\n");
    const BoundedFile small = ReadBoundedFile(dir_ / "small", 64);
    EXPECT_EQ(small.status, FileStatus::Read);
    EXPECT_EQ(Text(small), "LANG=C\n");
    EXPECT_EQ(small.error, "");

    Write(dir_ / "exact", std::string(64, 'x'));
    EXPECT_EQ(ReadBoundedFile(dir_ / "exact", 64).bytes.size(), 64u);
    Write(dir_ / "empty", "");
    EXPECT_EQ(ReadBoundedFile(dir_ / "empty", 64).status, FileStatus::Read);
}

// Every refusal comes at once, whatever the file would do to a reader that
// trusted it, and names the file.
TEST_F(BoundedFileTest, RefusesWhatIsNoRegularFileOrTooLargeAndSaysWhy) {
#ifdef _WIN32
    // A pipe whose server never writes (one end for each of the two opens
    // below), and the null device.
    const fs::path pipe = L"\\\\.\\pipe\\calcform-bounded-file-" + std::to_wstring(GetCurrentProcessId());
    HANDLE servers[2];
    for (HANDLE& server : servers) {
        server = CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 2, 0, 0, 0, nullptr);
        ASSERT_NE(server, INVALID_HANDLE_VALUE);
    }
    const fs::path zeros = L"\\\\.\\NUL";
#else
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path zeros = dir_ / "zeros";
    fs::create_symlink("/dev/zero", zeros);
#endif
    fs::create_directory(dir_ / "folder");
    // A gigabyte that takes no room: refused by its size, never read.
    std::ofstream(dir_ / "sparse").close();
    fs::resize_file(dir_ / "sparse", std::uintmax_t(1) << 30);
    Write(dir_ / "over", std::string(65, 'x'));
    const struct {
        fs::path path;
        FileStatus status;
        const char* why;
    } cases[] = {
        {pipe, FileStatus::NotRegular, "not a regular file"},
        {dir_ / "folder", FileStatus::NotRegular, "not a regular file"},
        {zeros, FileStatus::NotRegular, "not a regular file"},
        {dir_ / "sparse", FileStatus::TooLarge, "larger than the 64 bytes allowed"},
        {dir_ / "over", FileStatus::TooLarge, "larger than the 64 bytes allowed"},
    };
    for (const auto& c : cases) {
        const fs::path& path = c.path;
        const std::string name = path.filename().string();
        const BoundedFile f = ReadBoundedFile(path, 64);
        EXPECT_EQ(f.status, c.status) << name;
        EXPECT_EQ(f.error, path.string() + ": " + c.why) << name;
        EXPECT_TRUE(f.bytes.empty()) << name;
        EXPECT_EQ(OpenedFile::Open(path, 64).Status(), c.status) << name;
    }
#ifdef _WIN32
    for (HANDLE server : servers) CloseHandle(server);
#endif
}

TEST_F(BoundedFileTest, AMissingFileIsNoErrorAndAnUnreadableOneIs) {
    for (const fs::path& path : {dir_ / "absent", dir_ / "no-folder" / "absent"}) {
        const BoundedFile f = ReadBoundedFile(path, 64);
        EXPECT_EQ(f.status, FileStatus::Missing) << path;
        EXPECT_EQ(f.error, "") << path;
    }
#ifdef _WIN32
    // Windows locks a file by its opener's sharing, not by permissions.
    Write(dir_ / "locked", "x");
    const HANDLE holder = CreateFileW((dir_ / "locked").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const BoundedFile f = ReadBoundedFile(dir_ / "locked", 64);
    CloseHandle(holder);
    EXPECT_EQ(f.status, FileStatus::Failed);
    EXPECT_EQ(f.error.rfind((dir_ / "locked").string() + ": cannot open: ", 0), 0u) << f.error;
#else
    Write(dir_ / "locked", "x");
    fs::permissions(dir_ / "locked", fs::perms::none);
    const auto [failed, error] = ReadUnprivileged([&] { return ReadBoundedFile(dir_ / "locked", 64); });
    EXPECT_TRUE(failed);
    EXPECT_EQ(error, (dir_ / "locked").string() + ": cannot open: Permission denied");
#endif
}

// The size at opening is only where reading starts: a file that grew since
// is read whole, and one that grew past the limit is refused, never read on.
TEST_F(BoundedFileTest, AFileThatGrowsWhileItIsReadIsReadWholeOrRefused) {
    for (const std::size_t limit : {100u, 25u}) {
        Write(dir_ / "growing", "0123456789");
        OpenedFile opened = OpenedFile::Open(dir_ / "growing", limit);
        ASSERT_EQ(opened.Status(), FileStatus::Read);
        ASSERT_EQ(opened.Size(), 10u);
        std::ofstream(dir_ / "growing", std::ios::app) << "abcdefghijklmnopqrst";
        const BoundedFile f = ReadBoundedFile(std::move(opened), limit, dir_ / "growing");
        if (limit == 100) {
            EXPECT_EQ(f.status, FileStatus::Read);
            EXPECT_EQ(Text(f), "0123456789abcdefghijklmnopqrst");
        } else {
            EXPECT_EQ(f.status, FileStatus::TooLarge);
            EXPECT_TRUE(f.bytes.empty());
        }
    }
#ifndef _WIN32
    // The kernel's own files say they are empty and are not.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(cmdline.empty());
    EXPECT_EQ(Text(ReadBoundedFile("/proc/self/cmdline", 1 << 20)), cmdline);
    EXPECT_EQ(ReadBoundedFile("/proc/self/cmdline", cmdline.size() - 1).status, FileStatus::TooLarge);
#endif
}

TEST_F(BoundedFileTest, AnOpenedFileHandsItsDescriptorOver) {
    Write(dir_ / "file", "abc");
    OpenedFile opened = OpenedFile::Open(dir_ / "file", 64);
    const int fd = opened.Release();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(opened.Descriptor(), -1);
    char buffer[4] = {};
#ifdef _WIN32
    EXPECT_EQ(_read(fd, buffer, sizeof buffer), 3);
    _close(fd);
#else
    EXPECT_EQ(pread(fd, buffer, sizeof buffer, 0), 3);
    close(fd);
#endif
    EXPECT_STREQ(buffer, "abc");
}

// A mapping shows the file as it was opened, outlives the descriptor (which
// it closes) and moves without a second unmap; what could not be opened
// keeps its reason.
TEST_F(BoundedFileTest, AMappedFileShowsItsBytesAndClosesItsDescriptor) {
    Write(dir_ / "font", "OTTO and more");
    OpenedFile opened = OpenedFile::Open(dir_ / "font", 64);
    const int fd = opened.Descriptor();
    MappedFile mapped = MappedFile::Map(std::move(opened), "font");
#ifdef _WIN32
    EXPECT_EQ(_get_osfhandle(fd), -1) << "the descriptor is closed once mapped";
#else
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor is closed once mapped";
#endif
    ASSERT_NE(mapped.Data(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()), "OTTO and more");
    MappedFile moved = std::move(mapped);
    EXPECT_EQ(mapped.Data(), nullptr);
    EXPECT_EQ(moved.Size(), 13u);

    Write(dir_ / "empty", "");
    const MappedFile empty = MappedFile::Map(OpenedFile::Open(dir_ / "empty", 64), "empty");
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_EQ(empty.Error(), "");

#ifdef _WIN32
    const char* device = "NUL";
#else
    const char* device = "/dev/zero";
#endif
    const MappedFile zeros = MappedFile::Map(OpenedFile::Open(device, 64), device);
    EXPECT_EQ(zeros.Data(), nullptr);
    EXPECT_EQ(zeros.Error(), std::string(device) + ": not a regular file");
}

// Letting go of a mapping's pages loses none of the file: what is read
// after it comes from the file again.
TEST_F(BoundedFileTest, AMappedFileReadsTheSameAfterLettingGoOfItsPages) {
    std::string text(3 * 4096 + 100, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = char('a' + i % 26);
    Write(dir_ / "font", text);
    const MappedFile mapped = MappedFile::Map(OpenedFile::Open(dir_ / "font", 1 << 20), "font");
    ASSERT_NE(mapped.Data(), nullptr);
    const auto shown = [&] { return std::string(reinterpret_cast<const char*>(mapped.Data()), mapped.Size()); };
    ASSERT_EQ(shown(), text);
    mapped.LetGoOfPages();
    EXPECT_EQ(shown(), text);
    MappedFile().LetGoOfPages();  // nothing mapped: nothing to let go of
}

}  // namespace
}  // namespace base
