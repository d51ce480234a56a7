// calc-keys run as a program: its output lines, exit codes and both ways of
// giving it keys.

#include <gtest/gtest.h>
#include <sys/wait.h>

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
    const std::string command =
        shellPrefix + "LC_ALL=" + locale + " '" CALC_KEYS_PATH "' " + args + " 2>" + stderrTo;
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
    if (std::getenv("LOCPATH") == nullptr)
        GTEST_SKIP() << "no test locale directory";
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

TEST(CalcKeys, UnknownKeyRunsNothing) {
    const std::string errFile = ::testing::TempDir() + "calc_keys_stderr.txt";
    for (const std::string prefix : {"", "echo 1 2 nine 3 | "}) {
        SCOPED_TRACE(prefix);
        const ProgramRun run = RunCalcKeys(prefix.empty() ? "1 2 nine 3" : "", prefix, errFile);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out, "");
        std::ifstream errors(errFile);
        const std::string message((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        EXPECT_NE(message.find("nine"), std::string::npos) << message;
    }
}

TEST(CalcKeys, HelpPrintsUsage) {
    const ProgramRun run = RunCalcKeys("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.rfind("usage: calc-keys", 0), 0u) << run.out;
}

}  // namespace
