// The pipes a Wayland selection's text goes through: a read gives the text
// as it came once the owner closes its end, tells a text too long apart
// without reading all of it, and gives up on an owner that never finishes;
// a write of our own offer reaches the reader whole.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/host/wayland/PipeTransfers.h"

namespace {

using platform::SelectionText;
using platform::wayland::PipeTransfers;
using Outcome = SelectionText::Outcome;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe() {
        if (read >= 0) close(read);
        if (write >= 0) close(write);
    }
    int TakeRead() { return std::exchange(read, -1); }
    int TakeWrite() { return std::exchange(write, -1); }
    void CloseWrite() { close(TakeWrite()); }
};

class PipeTransfersTest : public ::testing::Test {
protected:
    // As in the program: a reader that had enough is a failed write, not a death.
    void SetUp() override { signal(SIGPIPE, SIG_IGN); }

    std::atomic<int> wakes{0};
    std::unique_ptr<PipeTransfers> transfers = PipeTransfers::Create([this] { ++wakes; });

    // The answers, waited for as long as a read may take and a little more.
    std::vector<PipeTransfers::Answer> AnswersWithin(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            auto answers = transfers->TakeAnswers();
            if (!answers.empty()) return answers;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }
    std::vector<PipeTransfers::Answer> Answers() { return AnswersWithin(platform::kSelectionAnswerLimit * 3); }
};

TEST_F(PipeTransfersTest, ReadsWhatTheOwnerWroteUntilItCloses) {
    struct Case {
        std::string written;
        std::size_t maxBytes;
        Outcome outcome;
        std::string text;
    };
    const std::string big(100000, '7');
    const Case cases[] = {
        {.written = "1234.5", .maxBytes = 100, .outcome = Outcome::Text, .text = "1234.5"},
        {.written = "", .maxBytes = 100, .outcome = Outcome::Text, .text = ""},
        {.written = "12345", .maxBytes = 5, .outcome = Outcome::Text, .text = "12345"},
        {.written = "123456", .maxBytes = 5, .outcome = Outcome::TooLong, .text = ""},
        {.written = big, .maxBytes = 100, .outcome = Outcome::TooLong, .text = ""},
    };
    ASSERT_TRUE(transfers);
    std::uint32_t request = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.substr(0, 20));
        Pipe pipe;
        transfers->Read(pipe.TakeRead(), 7, ++request, c.maxBytes);
        // The owner writes on a thread of its own: a text larger than the pipe holds waits for the reader.
        std::thread owner([&] {
            std::size_t sent = 0;
            while (sent < c.written.size()) {
                const ssize_t n = write(pipe.write, c.written.data() + sent, c.written.size() - sent);
                if (n <= 0) break;  // the reader had enough
                sent += std::size_t(n);
            }
            pipe.CloseWrite();
        });
        const auto answers = Answers();
        owner.join();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].requester, 7u);
        EXPECT_EQ(answers[0].request, request);
        EXPECT_EQ(answers[0].text.outcome, c.outcome);
        EXPECT_EQ(answers[0].text.text, c.text);
    }
    EXPECT_GE(wakes.load(), int(std::size(cases)));
}

TEST_F(PipeTransfersTest, AnOwnerThatNeverFinishesIsGivenUp) {
    ASSERT_TRUE(transfers);
    Pipe pipe;
    ASSERT_EQ(write(pipe.write, "12", 2), 2);
    transfers->Read(pipe.TakeRead(), 3, 1, 100);
    const auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text.outcome, Outcome::TimedOut);
    EXPECT_EQ(answers[0].text.text, "");
}

TEST_F(PipeTransfersTest, OurOfferReachesTheReaderWhole) {
    ASSERT_TRUE(transfers);
    Pipe pipe;
    const std::string text(200000, 'x');
    transfers->Write(pipe.TakeWrite(), text);
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(pipe.read, chunk, sizeof chunk)) > 0;) got.append(chunk, std::size_t(n));
    EXPECT_EQ(got, text);
    // A write makes no answer.
    EXPECT_TRUE(AnswersWithin(std::chrono::milliseconds(50)).empty());
}

}  // namespace
