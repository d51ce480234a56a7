#pragma once
// The bus thread.  It alone touches libdbus: it waits, without the library,
// until an accessibility bus exists; then loads the library, asks the
// session bus whether assistive technology is wanted (org.a11y.Status) and
// watches for it to be; then joins the accessibility bus and serves there
// until that bus goes, when it goes back to watching.  Nothing it does can
// block the GUI thread: requests reach that thread through an inbox and its
// wake function, answers and events come back through an outbox.

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "atspi/BusMessage.h"

namespace atspi {

// Where the accessibility bus is looked for; the environment's by default.
struct BusLocations {
    // A bus address given outright (the variable assistive technology
    // honours too); skips the session bus.
    std::string directAddress;
    // The folder whose "at-spi" entry the bus launcher makes (XDG_RUNTIME_DIR,
    // or the user's cache folder without it).
    std::string runtimeFolder;
    static BusLocations FromEnvironment();
};

class BusWorker {
public:
    struct Session {
        std::string uniqueName;  // ours on the accessibility bus
        Value desktop;           // the registry's root, our root's parent
    };

    // `wake` makes the GUI thread's loop turn; it is called from the bus thread.
    BusWorker(BusLocations where, std::function<void()> wake);
    // Stops the thread; one stuck in a bus that does not answer is left to
    // end with the process rather than waited for.
    ~BusWorker();
    BusWorker(const BusWorker&) = delete;
    BusWorker& operator=(const BusWorker&) = delete;

    // GUI thread: a new registration since the last call (nullopt: none),
    // and whether one is serving now.
    std::optional<Session> TakeNewSession();
    bool Serving() const;
    // GUI thread: the method calls that arrived.
    std::vector<BusMessage> TakeRequests();
    // GUI thread: replies and signals to send.  While nobody serves they are dropped.
    void Send(std::vector<BusMessage> messages);

    // GUI thread: hands a key's question (a call to the registry) to the bus
    // thread, to be answered by `deadline`; false when none can be asked
    // now, and the key goes on at once: not serving, the deadline passed
    // already (the key waited behind others), or the registry let a key go
    // unanswered and has not answered it since.  One question at a time.
    bool AskAboutKey(BusMessage call, std::chrono::steady_clock::time_point deadline);
    // GUI thread: the answer, once it is there (true: a listener kept the key).
    // A question not answered by its deadline is answered "no".
    std::optional<bool> TakeKeyAnswer();

    // The longest a key waits for the registry, counted from when the loop
    // took it in, the wait behind other keys' questions included: however
    // slowly a registry answers, typing is never further behind than this.
    // A listener's answer takes a few milliseconds; past a fifth of a
    // second a typist feels the lag, and a key let go sooner than that
    // while the listener still thinks would reach both it and the program.
    static constexpr std::chrono::milliseconds kKeyAnswerLimit{200};

    // How many method calls, and how many bytes of them, may wait for the
    // GUI thread, and how many bytes of events may wait for a reader that
    // does not read, before more are refused.
    static constexpr std::size_t kMaxWaitingRequests = 512;
    static constexpr std::size_t kMaxWaitingBytes = std::size_t{4} << 20;
    static constexpr long kMaxUnsentBytes = 8L << 20;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace atspi
