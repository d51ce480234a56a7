#pragma once
// The X input method for a display: libX11's own (dead keys and compose
// sequences, from the locale's Compose table), and the input-method server
// XMODIFIERS names (ibus, fcitx) over the XIM protocol, spoken to on a
// thread of its own (XimServerThread.h) so that a server that does not
// answer never holds the GUI thread; while there is no server, or it is
// given up, libX11's own method composes (a key after a dead key by
// DeadKeySequence's rule).  Each window has an input context;
// every event goes through Filter first, and what the method lets through,
// or gives as a key event of its own (keycode 0: committed text), is looked
// up here as UTF-8 text.  Opening parses the Compose table unless libX11
// finds its cache, so the host opens it after the first frame.

#include <X11/Xlib.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/host/x11/DeadKeySequence.h"
#include "platform/host/x11/XimServerThread.h"

namespace platform::x11 {

// Whether locale modifiers (XMODIFIERS' "@im=ibus") name an input-method
// server rather than libX11's own method ("@im=none", "@im=local", none).
bool NamesInputServer(std::string_view modifiers);

class X11InputMethod {
public:
    // `wake` runs on the server's thread when it gave keys of its own later
    // than its answer to the key they came of.
    X11InputMethod(Display* display, std::string_view appName, std::function<void()> wake = {});
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // Opens libX11's method, and starts the server's thread when a server
    // is listed; when none opens, lookups go by the keyboard alone.
    void Open();
    bool Opened() const { return method_ != nullptr; }

    // A window to type in, and one that is gone.  `events` is the window's
    // own event mask, to which its context's needs are added.
    void AddWindow(Window w, long events);
    void RemoveWindow(Window w);
    // The window gained or lost the keyboard focus.
    void SetFocus(Window w, bool focused);

    // Whether the method keeps the event (XFilterEvent's answer); what it
    // gives for a key it keeps comes from TakeKey.
    bool Filter(XEvent& e);
    // The next key event the server gave, in order, to be translated as any
    // key event now (the next LookUp gives what the server looked up for
    // it); false when there is none.
    bool TakeKey(XEvent& e);

    // What a key press gives: its keysym (NoSymbol for text alone) and text.
    KeySym LookUp(XKeyEvent& key, std::string& text);

private:
    struct Context {
        XIC ic = nullptr;
        long events = 0;
    };
    void OpenLocal();
    bool ServerListed() const;
    void CreateContext(Window w, Context& c);
    bool FilterHere(XEvent& e);
    XIC ContextOf(Window w) const;
    bool CommitWaits(const XKeyEvent& key) const;

    Display* display_;
    std::string name_;
    std::function<void()> wake_;
    XIM method_ = nullptr;  // libX11's own
    XIMStyle style_ = 0;
    bool tried_ = false;
    DeadKeySequence dead_;
    std::unordered_map<Window, Context> windows_;
    Window focused_ = None;
    std::unique_ptr<XimServerThread> server_;
    bool toldGivenUp_ = false;
    std::deque<XimServerThread::Key> given_;
    std::optional<XimServerThread::Key> prepared_;
};

}  // namespace platform::x11
