/*
 * Talks to an X input method server on a detached thread with a display connection of its own, so
 * that a server that hangs holds the caller up for a limited time only. XimServerThread's methods
 * queue commands in Shared and wake the thread, ServerSide::Run applies them in order, and Filter
 * waits for its answer. Keys that Run finds between commands go to the `late` list, and the caller
 * is told of them. Windows and their focus are remembered while no server is there, so that
 * contexts can be made when one returns.
 */
#include "platform/host/x11/XimServerThread.h"

#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/host/x11/UserCharacterLocale.h"

namespace platform::x11 {

namespace {

// The styles this program can offer: the method draws what it needs (a
// candidate list) itself, or needs nothing drawn.
constexpr XIMStyle kStyles[] = {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

// How long the end of the program waits for the thread to close the server.
constexpr std::chrono::milliseconds kEndLimit{200};

// `key` and `id` count only for Filter. The default command serves the destructor as a bare
// wake-up: Run sees `stopping` before it takes any commands.
struct Command {
    enum Kind { Add, Remove, Focus, Unfocus, Filter } kind = Add;
    Window window = None;
    XKeyEvent key{};
    std::uint64_t id = 0;
};

}  // namespace

// Owned by both sides together, so that it outlives whichever ends first. `mutex` guards `wake`
// and everything from `commands` down; `name` and `wakeFd` are set before the thread starts and
// stay as they are.
struct XimServerThread::Shared {
    std::string name;
    std::function<void()> wake;
    int wakeFd = -1;  // counts the commands, for the thread's poll
    std::mutex mutex;
    std::condition_variable answered;
    std::deque<Command> commands;
    bool stopping = false;
    bool ended = false;
    bool open = false;     // the thread has the server open
    bool givenUp = false;  // a key went unanswered
    std::uint64_t nextId = 1;
    std::uint64_t answerId = 0;
    Answer answer;
    std::vector<Key> late;

    ~Shared() {
        if (wakeFd >= 0) close(wakeFd);
    }
    // The caller holds `mutex`. Several commands sent before the thread reads add up in the
    // eventfd's count, and one wake-up serves them all.
    void Send(Command c) {
        commands.push_back(c);
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    }
};

namespace {

// The thread's side: the connection, the method and a context per window.
class ServerSide {
public:
    explicit ServerSide(std::shared_ptr<XimServerThread::Shared> shared) : s_(std::move(shared)) {}
    void Run();

private:
    using Key = XimServerThread::Key;
    bool Open();
    void CreateContext(Window w);
    void Apply(const Command& c);
    // The key events the method has put back in the queue (what it lets
    // through, what it commits), each looked up; `mode` says whether the
    // connection is read for more.
    void Drain(std::vector<Key>& into, int mode);
    Key LookUp(XKeyEvent& key);
    // A caller with no wake of its own waits on the window's connection:
    // an event there wakes it, and it takes the keys with the next event it
    // reads.
    void Nudge(Window w);
    static void Destroyed(XIM, XPointer self, XPointer);
    static void Instantiated(Display*, XPointer self, XPointer);

    std::shared_ptr<XimServerThread::Shared> s_;
    Display* d_ = nullptr;
    XIM im_ = nullptr;
    XIMStyle style_ = 0;
    std::unordered_map<Window, XIC> ics_;
    std::unordered_map<Window, bool> focused_;
    bool waiting_ = false;  // for the server to come back
    bool reopen_ = false;
};

void ServerSide::Run() {
    d_ = XOpenDisplay(nullptr);
    if (d_) {
        Open();
        for (;;) {
            std::deque<Command> todo;
            {
                std::lock_guard<std::mutex> lock(s_->mutex);
                if (s_->stopping) break;
                todo.swap(s_->commands);
            }
            for (const Command& c : todo) Apply(c);
            // Opened here and not inside libX11's callback, which only sets the flag; `!im_` keeps
            // a second method from being opened over a live one.
            if (std::exchange(reopen_, false) && !im_) Open();
            std::vector<Key> later;
            Drain(later, QueuedAfterReading);
            if (!later.empty()) {
                const Window to = later.back().event.window;
                bool nudge = false;
                {
                    // Under the lock: the caller, once gone, has taken its wake away.
                    std::lock_guard<std::mutex> lock(s_->mutex);
                    // `wake` runs with the lock held, so it must not call back into
                    // XimServerThread, whose methods take the same lock.
                    for (Key& k : later) s_->late.push_back(std::move(k));
                    if (s_->wake)
                        s_->wake();
                    else
                        nudge = !s_->stopping;
                }
                if (nudge) Nudge(to);
            }
            // Events already in Xlib's queue no longer show on the socket, so polling now could
            // sleep on them. The flush is needed because poll, unlike XNextEvent, does not send
            // buffered requests.
            if (XEventsQueued(d_, QueuedAlready) > 0) continue;
            XFlush(d_);
            pollfd fds[2] = {{ConnectionNumber(d_), POLLIN, 0}, {s_->wakeFd, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
            // The count is cleared before the next round takes the commands, so none is lost: one
            // sent after this read raises it again.
            if (fds[1].revents != 0) {
                std::uint64_t count = 0;
                [[maybe_unused]] const ssize_t n = read(s_->wakeFd, &count, sizeof count);
            }
        }
        for (auto& [w, ic] : ics_)
            if (ic) XDestroyIC(ic);
        if (im_) XCloseIM(im_);
        if (waiting_)
            XUnregisterIMInstantiateCallback(d_, nullptr, s_->name.data(), s_->name.data(), Instantiated,
                                             reinterpret_cast<XPointer>(this));
        XCloseDisplay(d_);
    }
    {
        // Reached also when no display could be opened, so that Filter and the destructor do not
        // wait out their limits for a thread that is gone.
        std::lock_guard<std::mutex> lock(s_->mutex);
        s_->open = false;
        s_->ended = true;
    }
    s_->answered.notify_all();
}

// As libX11 opens what XMODIFIERS names.
bool ServerSide::Open() {
    {
        const UserCharacterLocale locale;
        if (!XSetLocaleModifiers("")) return false;
        im_ = XOpenIM(d_, nullptr, s_->name.data(), s_->name.data());
    }
    if (!im_) return false;
    XIMStyles* offered = nullptr;
    style_ = 0;
    // XGetIMValues returns null on success. The order of kStyles decides, not the server's: where
    // both are offered, the Nothing pair wins over the None pair.
    if (!XGetIMValues(im_, XNQueryInputStyle, &offered, nullptr) && offered) {
        for (XIMStyle want : kStyles) {
            for (unsigned short i = 0; i < offered->count_styles && style_ == 0; ++i)
                if (offered->supported_styles[i] == want) style_ = want;
        }
        XFree(offered);
    }
    if (style_ == 0) {
        XCloseIM(im_);
        im_ = nullptr;
        return false;
    }
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), Destroyed};
    XSetIMValues(im_, XNDestroyCallback, &destroyed, nullptr);
    if (waiting_) {
        XUnregisterIMInstantiateCallback(d_, nullptr, s_->name.data(), s_->name.data(), Instantiated,
                                         reinterpret_cast<XPointer>(this));
        waiting_ = false;
    }
    // Serves the windows added while no server was there and those that lost their contexts with
    // the last one. Their keys exist, so CreateContext inserts nothing into the map being walked.
    for (auto& [w, ic] : ics_) CreateContext(w);
    std::lock_guard<std::mutex> lock(s_->mutex);
    s_->open = true;
    return true;
}

// The entry is made even without a method, as a null context, and so records the window for the
// next Open. A window that has a context keeps it.
void ServerSide::CreateContext(Window w) {
    XIC& ic = ics_[w];
    if (ic || !im_) return;
    ic = XCreateIC(im_, XNInputStyle, style_, XNClientWindow, w, XNFocusWindow, w, nullptr);
    if (ic && focused_[w]) XSetICFocus(ic);
}

void ServerSide::Apply(const Command& c) {
    switch (c.kind) {
        case Command::Add: CreateContext(c.window); return;
        case Command::Remove: {
            const auto it = ics_.find(c.window);
            if (it != ics_.end()) {
                if (it->second) XDestroyIC(it->second);
                ics_.erase(it);
            }
            focused_.erase(c.window);
            return;
        }
        case Command::Focus:
        case Command::Unfocus: {
            focused_[c.window] = c.kind == Command::Focus;
            const auto it = ics_.find(c.window);
            if (it == ics_.end() || !it->second) return;
            if (c.kind == Command::Focus)
                XSetICFocus(it->second);
            else
                XUnsetICFocus(it->second);
            return;
        }
        case Command::Filter: {
            XimServerThread::Answer a;
            XEvent e{};
            e.xkey = c.key;
            // The event has to name this thread's connection, by which XFilterEvent finds its
            // filters.
            e.xkey.display = d_;
            const auto it = ics_.find(c.key.window);
            if (!im_ || it == ics_.end() || !it->second) {
                // No context of the server's: the caller composes.
                a.verdict = XimServerThread::Verdict::Passed;
            } else if (XFilterEvent(&e, None)) {
                a.verdict = XimServerThread::Verdict::Taken;
                // Only what is queued by now goes with the answer; what the method puts back
                // afterwards waits for a later Drain.
                Drain(a.keys, QueuedAlready);
            } else {
                a.verdict = XimServerThread::Verdict::Passed;
                a.keys.push_back(LookUp(e.xkey));
            }
            {
                std::lock_guard<std::mutex> lock(s_->mutex);
                s_->answer = std::move(a);
                s_->answerId = c.id;
            }
            s_->answered.notify_all();
            return;
        }
    }
}

void ServerSide::Drain(std::vector<Key>& into, int mode) {
    while (XEventsQueued(d_, mode) > 0) {
        // Only the first look may read the connection; the later ones just empty the queue, so
        // that a steady stream of events does not keep the loop going.
        mode = QueuedAlready;
        XEvent e;
        XNextEvent(d_, &e);
        if (XFilterEvent(&e, None)) continue;
        if ((e.type == KeyPress || e.type == KeyRelease) && ics_.count(e.xkey.window) != 0)
            into.push_back(LookUp(e.xkey));
    }
}

ServerSide::Key ServerSide::LookUp(XKeyEvent& key) {
    Key k;
    k.event = key;
    const auto it = ics_.find(key.window);
    XIC ic = it != ics_.end() ? it->second : nullptr;
    // Xutf8LookupString is defined for key presses only; a release, or a key without a context,
    // gets the unshifted keysym (index 0) and no text.
    if (key.type != KeyPress || !ic) {
        k.keysym = XLookupKeysym(&key, 0);
        return k;
    }
    char small[32];
    Status status = 0;
    int n = Xutf8LookupString(ic, &key, small, int(sizeof small), &k.keysym, &status);
    // On overflow `n` is the length needed and no text was given: a commit of 40 bytes comes back
    // as n = 40, and the second call has room for it.
    if (status == XBufferOverflow) {
        std::vector<char> large(std::size_t(n) + 1);
        n = Xutf8LookupString(ic, &key, large.data(), n, &k.keysym, &status);
        if (status == XLookupChars || status == XLookupBoth) k.text.assign(large.data(), std::size_t(n));
    } else if (status == XLookupChars || status == XLookupBoth) {
        k.text.assign(small, std::size_t(n));
    }
    // With any other status Xlib gives no keysym to rely on.
    if (status != XLookupKeySym && status != XLookupBoth) k.keysym = NoSymbol;
    return k;
}

void ServerSide::Nudge(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d_, "_CALCFORM_INPUT_METHOD_KEYS", False);
    e.xclient.format = 32;
    // With NoEventMask the event goes to the client that created the window, whatever events it
    // selected.
    XSendEvent(d_, w, False, NoEventMask, &e);
    XFlush(d_);
}

// The server went away: its contexts are gone with it.  When one comes
// back, libX11 says so, and the loop opens it again.
void ServerSide::Destroyed(XIM, XPointer self, XPointer) {
    auto* side = reinterpret_cast<ServerSide*>(self);
    side->im_ = nullptr;
    for (auto& [w, ic] : side->ics_) ic = nullptr;
    {
        std::lock_guard<std::mutex> lock(side->s_->mutex);
        side->s_->open = false;
    }
    if (!side->waiting_)
        side->waiting_ = XRegisterIMInstantiateCallback(side->d_, nullptr, side->s_->name.data(),
                                                        side->s_->name.data(), Instantiated, self) != 0;
}

void ServerSide::Instantiated(Display*, XPointer self, XPointer) { reinterpret_cast<ServerSide*>(self)->reopen_ = true; }

}  // namespace

// Returns before the thread has opened anything, so Active() may be false at first; null when the
// eventfd or the thread cannot be had.
std::unique_ptr<XimServerThread> XimServerThread::Start(std::string appName, std::function<void()> wake) {
    auto shared = std::make_shared<Shared>();
    shared->name = std::move(appName);
    shared->wake = std::move(wake);
    shared->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared->wakeFd < 0) return nullptr;
    try {
        // Detached: a thread the server holds is never waited for.
        std::thread([shared] { ServerSide(shared).Run(); }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return std::unique_ptr<XimServerThread>(new XimServerThread(std::move(shared)));
}

XimServerThread::XimServerThread(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

// Once `wake` is cleared under the lock, the thread can no longer call it. The wait lets the lock
// go; a thread still stuck after kEndLimit is left behind with its own hold on Shared.
XimServerThread::~XimServerThread() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake = nullptr;
    shared_->Send({});
    shared_->answered.wait_for(lock, kEndLimit, [this] { return shared_->ended; });
}

bool XimServerThread::Active() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->open && !shared_->givenUp;
}

void XimServerThread::AddWindow(Window w) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->Send({Command::Add, w, {}, 0});
}

void XimServerThread::RemoveWindow(Window w) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->Send({Command::Remove, w, {}, 0});
}

void XimServerThread::SetFocus(Window w, bool focused) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->Send({focused ? Command::Focus : Command::Unfocus, w, {}, 0});
}

// Waits at most kAnswerLimit, with the lock released. Once a key goes unanswered `givenUp` stays
// set, so that Active() is false and later keys return a default Answer at once instead of each
// waiting again. Ids start at 1 and are not reused, so an answer matches only its own key.
XimServerThread::Answer XimServerThread::Filter(const XKeyEvent& key) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    if (shared_->givenUp || shared_->ended) return {};
    const std::uint64_t id = shared_->nextId++;
    shared_->Send({Command::Filter, key.window, key, id});
    if (!shared_->answered.wait_for(lock, kAnswerLimit,
                                    [this, id] { return shared_->answerId == id || shared_->ended; }) ||
        shared_->answerId != id) {
        shared_->givenUp = true;
        return {};
    }
    return std::move(shared_->answer);
}

std::vector<XimServerThread::Key> XimServerThread::TakeLate() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // Leaves the list empty, so that each late key is handed out once, in the order it was
    // drained.
    return std::exchange(shared_->late, {});
}

}  // namespace platform::x11
