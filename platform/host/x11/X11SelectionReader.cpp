#include "platform/host/x11/X11SelectionReader.h"

#include "base/Latin1.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace platform::x11 {

namespace {

using Clock = SelectionReader::Clock;

// The reader's own connection and the unmapped window the owners write to.
// XCB, not Xlib: an Xlib connection, asked whether events came, reads the
// socket for as long as anything arrives, so a sender that never stops
// would keep it there and fill its queue; XCB reads one buffer at a time.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Close(); }

    // Between requests: whatever comes to the window (a flood of junk, a
    // late answer) is read and dropped as it comes, so that neither the
    // server nor this process piles it up for the next request.  Returns
    // when a job may have come, or the reader is ending.
    void Idle(int jobFd, int stopFd) {
        pollfd fds[3] = {{jobFd, POLLIN, 0}, {stopFd, POLLIN, 0}, {c_ ? xcb_get_file_descriptor(c_) : -1, POLLIN, 0}};
        if (poll(fds, c_ ? 3 : 2, -1) < 0) return;
        if (fds[0].revents != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(jobFd, &count, sizeof count);
        }
        if (c_ && fds[2].revents != 0) {
            DropPendingEvents();
            if (xcb_connection_has_error(c_)) Close();
        }
    }

    void Close() {
        if (c_) xcb_disconnect(c_);
        c_ = nullptr;
    }

    // The display the program uses is the one DISPLAY names.
    bool Open() {
        if (c_) return true;
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_)) {
            Close();
            return false;
        }
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber && screen.rem > 0; ++i) xcb_screen_next(&screen);
        if (screen.rem == 0) {
            Close();
            return false;
        }
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.data->root_visual, 0, nullptr);
        const char* names[] = {"CLIPBOARD", "UTF8_STRING", "INCR", "SELECTION_TEXT"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (std::size_t i = 0; i < std::size(names); ++i)
            cookies[i] = xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(names[i])), names[i]);
        xcb_atom_t* atoms[] = {&clipboard_, &utf8_, &incr_, &property_};
        bool all = true;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookies[i], nullptr);
            *atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            all = all && reply;
            std::free(reply);
        }
        if (!all) Close();
        return all;
    }

    // Asks the owner for UTF-8 text, then for Latin-1 text, until the
    // deadline; only those two targets, and an answer of another type is
    // no text.
    SelectionText Read(Selection which, std::size_t maxBytes, Clock::time_point deadline, int stopFd) {
        SelectionText none;
        if (!Open()) return none;
        const xcb_atom_t selection = which == Selection::Primary ? xcb_atom_t(XCB_ATOM_PRIMARY) : clipboard_;
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        if (!owned) return none;
        DropPendingEvents();
        for (const xcb_atom_t target : {utf8_, xcb_atom_t(XCB_ATOM_STRING)}) {
            xcb_delete_property(c_, window_, property_);
            xcb_convert_selection(c_, window_, selection, target, property_, XCB_CURRENT_TIME);
            xcb_flush(c_);
            const std::optional<xcb_atom_t> written = WaitForNotify(selection, deadline, stopFd);
            if (!written) return {SelectionText::Outcome::TimedOut, {}};
            if (*written != XCB_NONE) return TakeProperty(maxBytes);
        }
        return none;
    }

private:
    // An answer to an earlier request given up on is no answer to this one.
    // (The window stays: an owner that meets a window gone may die of it,
    // and take its clipboard along.)  What a flood still sends is for the
    // deadline below; only so much is read here.
    void DropPendingEvents() {
        for (int i = 0; i < 4096; ++i) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) return;
            std::free(event);
        }
    }

    // The property the owner wrote (None: it has no such target); nothing
    // when the deadline passed or the reader is ending.  The deadline is
    // looked at between events, however many come and from whom.
    std::optional<xcb_atom_t> WaitForNotify(xcb_atom_t selection, Clock::time_point deadline, int stopFd) {
        for (unsigned handled = 0;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                    const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
                    if (n->requestor == window_ && n->selection == selection) return n->property;
                }
                if (++handled % 256 == 0 && Clock::now() >= deadline) return std::nullopt;
            }
            if (xcb_connection_has_error(c_)) return std::nullopt;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {stopFd, POLLIN, 0}};
            if (poll(fds, 2, int(left)) < 0 && errno != EINTR) return std::nullopt;
            if (fds[1].revents != 0) return std::nullopt;
        }
    }

    // Only as much as the limit allows is fetched; a text sent in pieces
    // (INCR) is one far longer than any limit here.
    SelectionText TakeProperty(std::size_t maxBytes) {
        const auto units = std::uint32_t(std::min<std::size_t>(maxBytes / 4 + 1, UINT32_MAX));
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, units), nullptr);
        SelectionText answer;
        if (reply && reply->type == incr_) {
            answer.outcome = SelectionText::Outcome::TooLong;
        } else if (reply && reply->format == 8 && (reply->type == utf8_ || reply->type == XCB_ATOM_STRING)) {
            const auto items = std::size_t(xcb_get_property_value_length(reply));
            if (reply->bytes_after > 0 || items > maxBytes) {
                answer.outcome = SelectionText::Outcome::TooLong;
            } else {
                const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(reply)), items);
                answer.outcome = SelectionText::Outcome::Text;
                answer.text = reply->type == XCB_ATOM_STRING ? base::Utf8OfLatin1(bytes) : std::string(bytes);
            }
        }
        std::free(reply);
        xcb_delete_property(c_, window_, property_);
        xcb_flush(c_);
        return answer;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
    xcb_atom_t incr_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<SelectionReader> SelectionReader::Create(std::function<void()> wake) {
    return std::unique_ptr<SelectionReader>(new SelectionReader(std::move(wake)));
}

SelectionReader::SelectionReader(std::function<void()> wake) : wake_(std::move(wake)) {}

SelectionReader::~SelectionReader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (stopPipe_[1] >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = write(stopPipe_[1], &byte, 1);
    }
    if (thread_.joinable()) thread_.join();
    for (int fd : stopPipe_)
        if (fd >= 0) close(fd);
    if (jobFd_ >= 0) close(jobFd_);
}

bool SelectionReader::Request(Selection selection, WindowHandle requester, std::uint32_t request,
                              std::size_t maxBytes) {
    if (!thread_.joinable()) {
        if (jobFd_ < 0) jobFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (jobFd_ < 0 || (stopPipe_[0] < 0 && pipe2(stopPipe_, O_CLOEXEC) != 0)) return false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back({selection, requester, request, maxBytes, Clock::now() + kSelectionAnswerLimit});
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(jobFd_, &one, sizeof one);
    return true;
}

std::vector<SelectionReader::Answer> SelectionReader::TakeAnswers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(answers_, {});
}

void SelectionReader::Run() {
    Connection connection;
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            if (!jobs_.empty()) {
                job = jobs_.front();
                jobs_.pop_front();
            }
        }
        if (job.deadline == Clock::time_point{}) {
            connection.Idle(jobFd_, stopPipe_[0]);
            continue;
        }
        SelectionText text = connection.Read(job.selection, job.maxBytes, job.deadline, stopPipe_[0]);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
            answers_.push_back({job.request, job.requester, std::move(text)});
        }
        wake_();
    }
}

}  // namespace platform::x11
