#pragma once
// An input-method server (ibus, fcitx: whatever XMODIFIERS names) spoken to
// over XIM on a thread and a display connection of its own.  libX11 waits
// for the server's answers without a limit, in XOpenIM, in XCreateIC and in
// XFilterEvent for every key; a server that is listed but silent, or stopped,
// would hold whichever thread asks for ever.  Here that is this thread: the
// GUI thread hands each key over and waits a bounded time for the verdict,
// and a server that lets the time pass is given up for the rest of the
// program's life (libX11's own method composes from then on).  A thread held
// that way is left where it is; it holds nothing the program needs.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::x11 {

class XimServerThread {
public:
    // The longest a key waits for the server before it is given up.
    static constexpr std::chrono::milliseconds kAnswerLimit{500};

    // A key event the server let through or made (a commit has keycode 0),
    // with what it types.  The event's display is this thread's: the caller
    // puts its own.
    struct Key {
        XKeyEvent event{};
        KeySym keysym = NoSymbol;
        std::string text;
    };
    enum class Verdict {
        Passed,  // the server let the key through: `keys` holds it, looked up
        Taken,   // the server took the key: `keys` holds what it gave for it so far
        Silent,  // no answer in time: the server is given up
    };
    struct Answer {
        Verdict verdict = Verdict::Silent;
        std::vector<Key> keys;
    };

    // Starts the thread, which opens the server XMODIFIERS names as libX11
    // does; `wake` runs on the thread when it has keys the server gave
    // later (TakeLate); without one, the keys' window is sent a client
    // message, which wakes whoever waits on its connection.  Null when no
    // thread can be started.
    static std::unique_ptr<XimServerThread> Start(std::string appName, std::function<void()> wake);
    // Ends the thread, or leaves it where the server holds it.
    ~XimServerThread();
    XimServerThread(const XimServerThread&) = delete;
    XimServerThread& operator=(const XimServerThread&) = delete;

    // Whether keys go to the server now: it opened, and has not been given up.
    bool Active() const;

    // The windows to type in (their contexts are made on the thread) and
    // where the keyboard focus is; none of these waits.
    void AddWindow(Window w);
    void RemoveWindow(Window w);
    void SetFocus(Window w, bool focused);

    // Hands a key press or release over and waits at most kAnswerLimit.
    Answer Filter(const XKeyEvent& key);
    // Keys the server gave after the answer to the key they came of.
    std::vector<Key> TakeLate();

    struct Shared;  // between the thread and the caller, in the .cpp

private:
    explicit XimServerThread(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::x11
