// calc-keys run as a program: its output lines, exit codes and both ways of
// giving it keys.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ProgramRun {
    std::string out;
    int exitCode = -1;
};

// Runs "calc-keys ARGS" through the shell under the C locale (or another);
// shellPrefix can feed standard input, stderrTo redirects standard error.
ProgramRun RunCalcKeys(const std::string& args, const std::string& shellPrefix = "",
                       const std::string& stderrTo = "/dev/null", const std::string& locale = "C") {
    // The sanitizer build's leak checker would add its list of suppressions
    // to what the tests compare standard error with.
    const std::string command = shellPrefix + "LC_ALL=" + locale +
                                " LSAN_OPTIONS=\"$LSAN_OPTIONS:print_suppressions=0\" '" CALC_KEYS_PATH "' " + args +
                                " 2>" + stderrTo;
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.out.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Standard error of one test's runs; CTest runs the tests side by side.
// The file a test's runs write their standard error to, named by the
// process too (two builds may run the same test at once), and removed after.
struct StderrFile {
    std::string path = ::testing::TempDir() + "calc_keys_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name() + "." +
                       std::to_string(getpid()) + ".stderr";
    ~StderrFile() { std::remove(path.c_str()); }
    operator const std::string&() const { return path; }
};

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(CalcKeys, ReadsKeysFromStandardInput) {
    const ProgramRun run = RunCalcKeys("", "printf '0 . 1 +\\n0\\t. 2 enter' | ");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "0\n0.\n0.1\n0.1\n0\n0.\n0.2\n0.30000000\n");
}

TEST(CalcKeys, ReportsErrorsAndGoesOn) {
    const ProgramRun run = RunCalcKeys("7 / 0 ENTER + C 1 0 0 0 0 0 0 0 0 Sign '*' 1 0 0 0 0 0 0 0 0 0 enter 9 +");
    EXPECT_EQ(run.exitCode, 0);
    const std::string unreadable = "error: 'ERROR' is not a valid floating point value.\n";
    const std::string expected = "7\n7\n0\nERROR\n" + unreadable + "ERROR\n" + unreadable + "0\n" +
                                 "1\n10\n100\n1000\n10000\n100000\n1000000\n10000000\n100000000\n" +
                                 "-100000000\n-100000000\n1\n10\n100\n1000\n10000\n100000\n1000000\n" +
                                 "10000000\n100000000\n1000000000\n-1E17\n-1E179\n-1E179\n" +
                                 "error: Floating point overflow.\n";
    EXPECT_EQ(run.out, expected);
}

// The test environment compiles a German locale into LOCPATH.
TEST(CalcKeys, CommaLocaleTypesAndWritesCommas) {
    if (std::getenv("LOCPATH") == nullptr) GTEST_SKIP() << "no test locale directory";
    const ProgramRun run = RunCalcKeys("1 . 5 + 2 . 2 5 enter / 4 enter", "", "/dev/null", "de_DE.UTF-8");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "1\n1,\n1,5\n1,5\n2\n2,\n2,2\n2,25\n3,75\n3,75\n4\n0,9375\n");
}

TEST(CalcKeys, TraceLinesCarryStateFields) {
    const ProgramRun run = RunCalcKeys("--trace 1 . 5 + back");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "1\t1\t\t0\t000000000000\n"
              "1.\t1.\t\t1\t000000000000\n"
              "1.5\t1.5\t\t1\t000000000000\n"
              "1.5\t\t+\t1\t810000000040\n"
              "0\t\t+\t1\t810000000040\n");
}

// Closing mode: a successful Enter resets the entry and hides the window,
// one whose result cannot be read leaves it shown.
TEST(CalcKeys, CloseOnEnterTracesTheWindowHidden) {
    const ProgramRun run = RunCalcKeys("--trace --close-on-enter 7 / 0 enter c 2 enter");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "7\t7\t\t0\t000000000000\tshown\n"
              "7\t\t/\t0\t830000000060\tshown\n"
              "0\t0\t/\t0\t830000000060\tshown\n"
              "ERROR\tERROR\t\t0\t830000000060\tshown\n"
              "error: 'ERROR' is not a valid floating point value.\n"
              "0\t0\t\t0\t830000000060\tshown\n"
              "2\t2\t\t0\t830000000060\tshown\n"
              "2\t0\t\t0\t830000000060\thidden\n");
    EXPECT_EQ(RunCalcKeys("--close-on-enter 1 + 1 enter").out, "1\n1\n1\n2\n") << "no column without --trace";
}

// The arguments are all checked before any key runs, so a typo there runs
// nothing; standard input is streamed, so the keys before an unknown one have run.
TEST(CalcKeys, UnknownKeyStopsTheRun) {
    const StderrFile errFile;
    struct Case {
        const char* args;
        const char* input;
        const char* out;
    };
    for (const Case& c : {Case{"1 2 nine 3", "", ""}, Case{"", "echo 1 2 nine 3 | ", "1\n12\n"}}) {
        SCOPED_TRACE(c.input);
        const ProgramRun run = RunCalcKeys(c.args, c.input, errFile);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(ReadFile(errFile), "calc-keys: unknown key 'nine'\n");
    }
}

// Regression: the name was written to standard error as it came, control
// bytes, invalid UTF-8 and ten megabytes included.
TEST(CalcKeys, UnknownKeyIsQuotedPrintablyAndCut) {
    const StderrFile errFile;
    const std::string longName(64, 'z');
    struct Case {
        const char* what;
        std::string input;  // a printf format feeding standard input
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"control bytes, NUL, invalid UTF-8", "printf '1 a\\001\\000\\377b 2' | ", "",
         "calc-keys: unknown key 'a\\x01\\x00\\xFFb'\n"},
        {"quote and backslash", "", "\"it's\\\\\"", "calc-keys: unknown key 'it\\'s\\\\'\n"},
        {"ten megabytes on standard input", "head -c 10000000 /dev/zero | tr '\\0' z | ", "",
         "calc-keys: unknown key '" + longName + "...'\n"},
        {"a long argument", "", std::string(100000, 'z'), "calc-keys: unknown key '" + longName + "...'\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunCalcKeys(c.args, c.input, errFile);
        EXPECT_EQ(run.exitCode, 2) << c.what;
        EXPECT_EQ(ReadFile(errFile), c.message) << c.what;
    }
}

// Regression: a full disk or a closed output exited 0 with the lines lost.
TEST(CalcKeys, AFailedWriteIsAnError) {
    const StderrFile errFile;
    for (const std::string prefix : {"", "echo 1 + 2 enter | "}) {
        for (const std::string output : {">/dev/full", ">&-"}) {
            SCOPED_TRACE(prefix + output);
            const ProgramRun run = RunCalcKeys(prefix.empty() ? "1 + 2 enter " + output : output, prefix, errFile);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(ReadFile(errFile), "calc-keys: cannot write to standard output\n");
        }
    }
}

// Regression: standard input closed or not a stream of bytes aborted the
// program ("terminate called after throwing ... std::__ios_failure", 134).
TEST(CalcKeys, AnInputThatCannotBeReadIsAnError) {
    const StderrFile errFile;
    const struct {
        const char* redirect;
        const char* why;
    } cases[] = {
        {"<&-", "Bad file descriptor"},
        {"</", "Is a directory"},
    };
    // Closed, its number would go to the first file opened (a font), and the
    // keys would be read from that.
    for (const auto& c : cases) {
        const ProgramRun run = RunCalcKeys(c.redirect, "", errFile);
        EXPECT_EQ(run.exitCode, 1) << c.redirect;
        EXPECT_EQ(ReadFile(errFile), std::string("calc-keys: cannot read standard input: ") + c.why + "\n")
            << c.redirect;
        EXPECT_EQ(run.out, "") << c.redirect;
    }
}

// Reads from `fd` until `text` has come or ten seconds have gone by.
std::string ReadUntil(int fd, const std::string& text) {
    std::string got;
    for (int waited = 0; got.find(text) == std::string::npos && waited < 100; ++waited) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

// Regression: all of standard input was read before the first key ran, so
// calc-keys could not answer a key at a time, nor take an endless pipe.
TEST(CalcKeys, AnswersEachKeyBeforeTheInputEnds) {
    int toChild[2];
    int fromChild[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(fromChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        execl(CALC_KEYS_PATH, CALC_KEYS_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    // A failed write here fails the test rather than ending the test program.
    const auto oldHandler = signal(SIGPIPE, SIG_IGN);
    ASSERT_EQ(write(toChild[1], "1 + ", 4), 4);
    EXPECT_EQ(ReadUntil(fromChild[0], "1\n1\n"), "1\n1\n");
    ASSERT_EQ(write(toChild[1], "2 enter\n", 8), 8);
    EXPECT_EQ(ReadUntil(fromChild[0], "3\n"), "2\n3\n");
    close(toChild[1]);
    EXPECT_EQ(ReadUntil(fromChild[0], "end of output"), "");
    close(fromChild[0]);
    int status = 0;
    waitpid(child, &status, 0);
    signal(SIGPIPE, oldHandler);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Regression: 100 MB of keys took 2.1 GB.  Under a 64 MB address-space limit
// 28 MB of keys must run through; AddressSanitizer reserves far
// more address space than that, so its build cannot take the limit.
TEST(CalcKeys, MemoryStaysFlatWhateverTheInput) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit does not work under AddressSanitizer";
#else
    const StderrFile errFile;
    const ProgramRun many =
        RunCalcKeys("| tail -n 1", "ulimit -v 65536; yes '1 + 2 enter c' | head -n 2000000 | ", errFile);
    EXPECT_EQ(many.out, "0\n");
    EXPECT_EQ(ReadFile(errFile), "");
    const ProgramRun one = RunCalcKeys("", "ulimit -v 65536; head -c 100000000 /dev/zero | tr '\\0' 5 | ", errFile);
    EXPECT_EQ(one.exitCode, 2);
    EXPECT_EQ(ReadFile(errFile), "calc-keys: unknown key '" + std::string(64, '5') + "...'\n");
#endif
}

TEST(CalcKeys, HelpPrintsUsage) {
    const ProgramRun run = RunCalcKeys("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: calc-keys", 0), 0u) << run.out;
}

}  // namespace
