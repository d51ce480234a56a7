/*
 * Fetches selection text from whichever program owns it, on a worker thread that keeps the caller
 * from waiting. Request queues a job and wakes Run, which takes the oldest, has Connection::Read
 * ask the owner, stores the answer and calls the wake callback; the caller then collects it with
 * TakeAnswers. The mutex guards the queue, the answers and the stop flag, and is not held while an
 * owner is waited for. Since the thread can be waiting on the condition variable or in poll, the
 * destructor has to end both waits before it joins.
 */
#include "platform/host/sdl/X11SelectionReader.h"

#include "base/Latin1.h"

#ifdef CALC_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#endif

namespace platform::x11 {

#ifdef CALC_HAVE_X11
namespace {

using Clock = SelectionReader::Clock;

// The reader's own connection and the unmapped window the owners write to.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        if (display_) XCloseDisplay(display_);
    }

    // The display SDL uses is the one DISPLAY names.
    bool Open() {
        // A failed open leaves display_ null, so the next request tries again.
        if (display_) return true;
        display_ = XOpenDisplay(nullptr);
        if (!display_) return false;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        incr_ = XInternAtom(display_, "INCR", False);
        property_ = XInternAtom(display_, "SELECTION_TEXT", False);
        return true;
    }

    // Asks the owner for UTF-8 text, then for Latin-1 text, until the deadline.
    SelectionText Read(Selection which, std::size_t maxBytes, Clock::time_point deadline, int stopFd) {
        SelectionText none;
        if (!Open()) return none;
        const Atom selection = which == Selection::Primary ? XA_PRIMARY : clipboard_;
        if (XGetSelectionOwner(display_, selection) == None) return none;
        // An answer to an earlier request given up on is no answer to this one.
        DropPendingEvents();
        // Both targets share one deadline: if the owner takes 300 ms to refuse UTF-8, the Latin-1
        // request has that much less time left.
        for (const Atom target : {utf8_, Atom(XA_STRING)}) {
            // Whatever an earlier owner wrote late must not be taken for this answer, so the
            // property is emptied before each request.
            XDeleteProperty(display_, window_, property_);
            XConvertSelection(display_, selection, target, property_, window_, CurrentTime);
            XFlush(display_);
            const std::optional<Atom> written = WaitForNotify(selection, deadline, stopFd);
            // With the time used up the second target is not tried. A stop ends here too, and Run
            // then drops the result.
            if (!written) return {SelectionText::Outcome::TimedOut, {}};
            if (*written != None) return TakeProperty(maxBytes);
        }
        return none;
    }

private:
    void DropPendingEvents() {
        while (XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
        }
    }

    // The property the owner wrote (None: it has no such target); nothing
    // when the deadline passed or the reader is ending.
    std::optional<Atom> WaitForNotify(Atom selection, Clock::time_point deadline, int stopFd) {
        for (;;) {
            // Xlib may already have read events into its own queue, and those no longer make the
            // descriptor readable, so the queue is emptied before each poll.
            while (XPending(display_) > 0) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == SelectionNotify && e.xselection.requestor == window_ &&
                    e.xselection.selection == selection)
                    return e.xselection.property;
            }
            // Rounded up so that the last fraction is still waited for: 0.4 ms left gives a poll
            // of 1 ms, where rounding down would give 0 and end the wait early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {stopFd, POLLIN, 0}};
            // An interrupted poll goes round again with the time left worked out afresh, so
            // signals do not stretch the deadline.
            if (poll(fds, 2, int(left)) < 0 && errno != EINTR) return std::nullopt;
            // The byte in the stop pipe is never read, so the pipe stays readable and a later wait
            // would end as well.
            if (fds[1].revents != 0) return std::nullopt;
        }
    }

    // Only as much as the limit allows is fetched; a text sent in pieces
    // (INCR) is one far longer than any limit here.
    SelectionText TakeProperty(std::size_t maxBytes) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The length is counted in units of four bytes. A limit of 10 asks for 3 units, 12 bytes,
        // so a text of 11 arrives whole with nothing left over; that is why the item count is
        // checked below as well as the remainder.
        const long longs = long(maxBytes / 4 + 1);
        const int status = XGetWindowProperty(display_, window_, property_, 0, longs, False, AnyPropertyType, &type,
                                              &format, &items, &after, &data);
        SelectionText answer;
        if (status == Success && type == incr_) {
            answer.outcome = SelectionText::Outcome::TooLong;
        } else if (status == Success && data && format == 8) {
            if (after > 0 || items > maxBytes) {
                answer.outcome = SelectionText::Outcome::TooLong;
            } else {
                const std::string_view bytes(reinterpret_cast<const char*>(data), items);
                answer.outcome = SelectionText::Outcome::Text;
                // The type the owner wrote decides the conversion, not the target that was asked
                // for.
                answer.text = type == XA_STRING ? base::Utf8OfLatin1(bytes) : std::string(bytes);
            }
        }
        if (data) XFree(data);
        XDeleteProperty(display_, window_, property_);
        XFlush(display_);
        return answer;
    }

    Display* display_ = nullptr;
    Window window_ = None;
    Atom clipboard_ = None;
    Atom utf8_ = None;
    Atom incr_ = None;
    Atom property_ = None;
};

}  // namespace

std::unique_ptr<SelectionReader> SelectionReader::Create(std::function<void()> wake) {
    return std::unique_ptr<SelectionReader>(new SelectionReader(std::move(wake)));
}

SelectionReader::SelectionReader(std::function<void()> wake) : wake_(std::move(wake)) {}

// The flag is set under the mutex so that Run cannot test it, find it false and then miss the
// notification. A wake callback already running is waited for by the join, so it must not itself
// wait for the thread that is here.
SelectionReader::~SelectionReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(stopPipe_[1], &byte, 1);
    }
    // The pipe is closed only after the join, because the thread polls its read end until it
    // leaves.
    if (thread_.joinable()) thread_.join();
    for (int fd : stopPipe_)
        if (fd >= 0) close(fd);
}

// The pipe is made before the thread, which reads its descriptor without a lock. The test of
// thread_ is not locked either, so requests have to come from one thread.
bool SelectionReader::Request(Selection selection, WindowHandle requester, std::uint32_t request,
                              std::size_t maxBytes) {
    if (!thread_.joinable()) {
        if (pipe2(stopPipe_, O_CLOEXEC) != 0) return false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Time spent in the queue counts. If two requests come together and the first owner stays
        // silent to the limit, the second has no time left and gets just one look at what has
        // arrived.
        jobs_.push_back({selection, requester, request, maxBytes, Clock::now() + kSelectionAnswerLimit});
    }
    changed_.notify_all();
    return true;
}

std::vector<SelectionReader::Answer> SelectionReader::TakeAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each answer is handed out once. One call can collect the answers of several wakes, so a
    // later wake may find the list empty.
    return std::exchange(answers_, {});
}

void SelectionReader::Run() {
    // Local to the thread's function, so the connection is opened, used and closed on this thread
    // alone.
    Connection connection;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so jobs still waiting are dropped when the reader ends.
            if (stopping_) return;
            job = jobs_.front();
            jobs_.pop_front();
        }
        SelectionText text = connection.Read(job.selection, job.maxBytes, job.deadline, stopPipe_[0]);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            answers_.push_back({job.request, job.requester, std::move(text)});
        }
        // Called with the mutex released, so the callback may call TakeAnswers without a deadlock.
        wake_();
    }
}

#else

std::unique_ptr<SelectionReader> SelectionReader::Create(std::function<void()>) { return nullptr; }
SelectionReader::SelectionReader(std::function<void()> wake) : wake_(std::move(wake)) {}
SelectionReader::~SelectionReader() = default;
bool SelectionReader::Request(Selection, WindowHandle, std::uint32_t, std::size_t) { return false; }
std::vector<SelectionReader::Answer> SelectionReader::TakeAnswers() { return {}; }
void SelectionReader::Run() {}

#endif

}  // namespace platform::x11
