#pragma once
// The X input method for a display: libX11's own (dead keys and compose
// sequences, from the locale's Compose table), or the input-method server
// XMODIFIERS names (ibus, fcitx) over the XIM protocol.  Each window has an
// input context; every event goes through Filter first, and what the method
// lets through, or sends back as a key event with keycode 0, is looked up
// here as UTF-8 text.  With libX11's own method a key after a dead key goes
// by DeadKeySequence's rule.  Opening parses the Compose table unless libX11
// finds its cache, so the host opens it after the first frame.

#include <X11/Xlib.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/host/x11/DeadKeySequence.h"

namespace platform::x11 {

// Whether locale modifiers (XMODIFIERS' "@im=ibus") name an input-method
// server rather than libX11's own method ("@im=none", "@im=local", none).
bool NamesInputServer(std::string_view modifiers);

class X11InputMethod {
public:
    X11InputMethod(Display* display, std::string_view appName);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // Opens the method; when none opens, lookups go by the keyboard alone.
    // Tried once, and again after a server went away (libX11's own method
    // then composes until the server comes back, which is taken up again).
    void Open();
    bool Opened() const { return method_ != nullptr; }

    // A window to type in, and one that is gone.  `events` is the window's
    // own event mask, to which its context's needs are added.
    void AddWindow(Window w, long events);
    void RemoveWindow(Window w);
    // The window gained or lost the keyboard focus.
    void SetFocus(Window w, bool focused);

    // Every event read, before anything else looks at it: true when the
    // method keeps it (XFilterEvent's answer), and then nobody else may.
    bool Filter(XEvent& e);

    // What a key press gives: its keysym (NoSymbol for text alone) and text.
    KeySym LookUp(XKeyEvent& key, std::string& text);

private:
    struct Context {
        XIC ic = nullptr;
        long events = 0;
    };
    void OpenWith(const char* modifiers);
    void CreateContext(Window w, Context& c);
    void Close();
    XIC ContextOf(Window w) const;
    bool CommitWaits(const XKeyEvent& key) const;
    static void Destroyed(XIM method, XPointer self, XPointer);
    static void Instantiated(Display* display, XPointer self, XPointer);

    Display* display_;
    std::string name_;
    XIM method_ = nullptr;
    XIMStyle style_ = 0;
    bool local_ = false;  // libX11's own method, no server
    bool own_ = false;    // libX11's own method, by choice or for want of a server
    DeadKeySequence dead_;
    bool tried_ = false;
    bool waiting_ = false;  // for a server to come back
    std::unordered_map<Window, Context> windows_;
};

}  // namespace platform::x11
