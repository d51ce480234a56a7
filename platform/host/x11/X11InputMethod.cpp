/*
 * Turns key events into keysyms and UTF-8 text, by libX11's own input method on the calling thread
 * and, where an input-method server is listed, by a server thread that sees keys first. Filter
 * decides whether an event is swallowed; LookUp then names the key that got through. What the
 * server thread answers waits in two places: prepared_ for the very next LookUp, and given_ for
 * keys that TakeKey hands out one by one. LookUp therefore has to follow its Filter or TakeKey
 * before the next call of either replaces prepared_. Windows and focus may be set before Open,
 * which replays them.
 */
#include "platform/host/x11/X11InputMethod.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/Latin1.h"
#include "platform/host/x11/UserCharacterLocale.h"
#include "platform/host/x11/XProperty.h"

namespace platform::x11 {

namespace {

// The styles this program can offer: the method draws what it needs (a
// candidate list) itself, or needs nothing drawn.
constexpr XIMStyle kStyles[] = {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

}  // namespace

// Takes the name between the first "@im=" and the next '@': "@im=ibus@x=y" gives "ibus" and true,
// while "@im=none", "@im=local" and "@im=" give false.
bool NamesInputServer(std::string_view modifiers) {
    const std::size_t at = modifiers.find("@im=");
    if (at == std::string_view::npos) return false;
    std::string_view name = modifiers.substr(at + 4);
    name = name.substr(0, name.find('@'));
    return !name.empty() && name != "none" && name != "local";
}

X11InputMethod::X11InputMethod(Display* display, std::string_view appName, std::function<void()> wake)
    : display_(display), name_(appName), wake_(std::move(wake)) {}

// Contexts go before the method that made them, and all of it while the display is still open.
X11InputMethod::~X11InputMethod() {
    server_.reset();
    for (auto& [w, c] : windows_)
        if (c.ic) XDestroyIC(c.ic);
    if (method_) XCloseIM(method_);
}

void X11InputMethod::Open() {
    // Set before anything is tried, so a failed opening is not repeated. The local method opens
    // first and serves alone when no server is listed or the thread does not start.
    if (tried_) return;
    tried_ = true;
    dead_.Clear();
    OpenLocal();
    if (!ServerListed()) return;
    server_ = XimServerThread::Start(name_, wake_);
    if (!server_) return;
    for (auto& [w, c] : windows_) server_->AddWindow(w);
    if (focused_ != None) server_->SetFocus(focused_, true);
}

void X11InputMethod::OpenLocal() {
    const UserCharacterLocale locale;
    // Keeps XOpenIM on the library's built-in method, whatever server XMODIFIERS names; that
    // server is reached only through server_.
    if (!XSetLocaleModifiers("@im=none")) return;
    XIM method = XOpenIM(display_, nullptr, name_.data(), name_.data());
    if (!method) return;
    XIMStyles* offered = nullptr;
    XIMStyle chosen = 0;
    // XGetIMValues returns null on success, else the name of the argument that failed.
    if (!XGetIMValues(method, XNQueryInputStyle, &offered, nullptr) && offered) {
        // The order of kStyles decides, not the order of the offer: once chosen is set, the inner
        // loop no longer runs.
        for (XIMStyle want : kStyles) {
            for (unsigned short i = 0; i < offered->count_styles && chosen == 0; ++i)
                if (offered->supported_styles[i] == want) chosen = want;
        }
        XFree(offered);
    }
    if (chosen == 0) {
        XCloseIM(method);
        return;
    }
    // CreateContext reads both members, so they are set before the windows already known get their
    // contexts.
    method_ = method;
    style_ = chosen;
    for (auto& [w, c] : windows_) CreateContext(w, c);
    if (focused_ != None) SetFocus(focused_, true);
}

// A server is asked for when XMODIFIERS names one, and only when one has
// put its name on the root window (as every XIM server does).
bool X11InputMethod::ServerListed() const {
    const char* modifiers = std::getenv("XMODIFIERS");
    if (!NamesInputServer(modifiers ? modifiers : "")) return false;
    // True asks only for an atom that exists already; None means that no client has ever used the
    // name, which saves reading the property.
    const Atom servers = XInternAtom(display_, "XIM_SERVERS", True);
    if (servers == None) return false;
    const auto listed = ReadLongs(display_, DefaultRootWindow(display_), servers, XA_ATOM, 256);
    return listed && !listed->empty();
}

void X11InputMethod::AddWindow(Window w, long events) {
    Context& c = windows_[w];
    // Kept because XSelectInput replaces the whole mask: CreateContext must add the method's needs
    // to these events. With events 1 and needs 3, 3 & ~1 is 2, so 1 | 3 is selected.
    c.events = events;
    if (method_) CreateContext(w, c);
    if (server_) server_->AddWindow(w);
}

void X11InputMethod::CreateContext(Window w, Context& c) {
    if (c.ic) return;
    c.ic = XCreateIC(method_, XNInputStyle, style_, XNClientWindow, w, XNFocusWindow, w, nullptr);
    if (!c.ic) return;
    long needs = 0;
    if (!XGetICValues(c.ic, XNFilterEvents, &needs, nullptr) && (needs & ~c.events) != 0)
        XSelectInput(display_, w, c.events | needs);
}

void X11InputMethod::RemoveWindow(Window w) {
    if (server_) server_->RemoveWindow(w);
    // Otherwise a later Open would give the focus to a window that is gone.
    if (focused_ == w) focused_ = None;
    const auto it = windows_.find(w);
    if (it == windows_.end()) return;
    if (it->second.ic) XDestroyIC(it->second.ic);
    windows_.erase(it);
}

// A loss of focus clears focused_ only if it still names that window: when B gains the focus
// before A's loss is reported, B stays. A pending dead key is dropped either way, so it cannot
// change a key typed after the switch.
void X11InputMethod::SetFocus(Window w, bool focused) {
    dead_.Clear();
    const auto it = windows_.find(w);
    if (it == windows_.end()) return;
    if (focused)
        focused_ = w;
    else if (focused_ == w)
        focused_ = None;
    if (server_) server_->SetFocus(w, focused);
    if (!it->second.ic) return;
    if (focused)
        XSetICFocus(it->second.ic);
    else
        XUnsetICFocus(it->second.ic);
}

// True means the event is used up and must not be handled further.
bool X11InputMethod::Filter(XEvent& e) {
    prepared_.reset();
    const bool key = e.type == KeyPress || e.type == KeyRelease;
    if (key && server_ && windows_.count(e.xkey.window) != 0 && server_->Active()) {
        XimServerThread::Answer answer = server_->Filter(e.xkey);
        switch (answer.verdict) {
            case XimServerThread::Verdict::Taken:
                for (XimServerThread::Key& k : answer.keys) given_.push_back(std::move(k));
                return true;
            case XimServerThread::Verdict::Passed:
                // Leaves only the switch, so the key still goes to the local method, as it does
                // after Silent.
                if (answer.keys.empty()) break;  // no context of the server's for the window
                if (e.type == KeyPress) prepared_ = std::move(answer.keys.front());
                return false;
            case XimServerThread::Verdict::Silent:
                if (!std::exchange(toldGivenUp_, true))
                    std::fprintf(stderr, "%s: the input method did not answer in time; keys go without it\n",
                                 program_invocation_short_name);
                break;
        }
    }
    return FilterHere(e);
}

XIC X11InputMethod::ContextOf(Window w) const {
    const auto it = windows_.find(w);
    return it != windows_.end() ? it->second.ic : nullptr;
}

// libX11's own method puts what a key composed back at the head of the
// queue, before XFilterEvent returns.
bool X11InputMethod::CommitWaits(const XKeyEvent& key) const {
    // XPeekEvent blocks on an empty queue; QueuedAlready counts without reading from the
    // connection.
    if (XEventsQueued(display_, QueuedAlready) == 0) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    return next.type == KeyPress && next.xkey.keycode == 0 && next.xkey.window == key.window;
}

// libX11's own method, on this thread, with the rule for a key after a dead key.
bool X11InputMethod::FilterHere(XEvent& e) {
    // Only presses from the keyboard follow the dead-key rule; keycode 0 marks a press the method
    // itself put back.
    if (e.type != KeyPress || e.xkey.keycode == 0) return XFilterEvent(&e, None);
    XIC ic = ContextOf(e.xkey.window);
    if (!ic) return XFilterEvent(&e, None);
    KeySym keysym = NoSymbol;
    char ignored[8];
    // Most keys come with no dead key before them and pass the method: they
    // cost no lookup of their own here.
    if (!dead_.Pending()) {
        if (!XFilterEvent(&e, None)) return false;
        XLookupString(&e.xkey, ignored, int(sizeof ignored), &keysym, nullptr);
        dead_.Filtered(keysym, true, CommitWaits(e.xkey));
        return true;
    }
    XLookupString(&e.xkey, ignored, int(sizeof ignored), &keysym, nullptr);
    if (dead_.Press(keysym) == DeadKeySequence::Route::Alone) {
        // The method would take the key into the dead key's sequence: it
        // starts afresh, and the key is not shown to it.
        if (char* pending = Xutf8ResetIC(ic)) XFree(pending);
        return false;
    }
    // Again shows the method the same press once more. Two turns are the limit, after which the
    // key goes through unfiltered.
    for (int turn = 0; turn < 2; ++turn) {
        const bool kept = XFilterEvent(&e, None);
        switch (dead_.Filtered(keysym, kept, kept && CommitWaits(e.xkey))) {
            case DeadKeySequence::Outcome::Kept: return true;
            case DeadKeySequence::Outcome::Through: return false;
            case DeadKeySequence::Outcome::Again: break;
        }
    }
    return false;
}

bool X11InputMethod::TakeKey(XEvent& e) {
    // Late answers are fetched only once given_ is empty, so keys come out in the order they were
    // queued.
    if (given_.empty() && server_)
        for (XimServerThread::Key& k : server_->TakeLate()) given_.push_back(std::move(k));
    if (given_.empty()) return false;
    prepared_ = std::move(given_.front());
    given_.pop_front();
    e = XEvent{};
    e.xkey = prepared_->event;
    // The event comes from the server thread, so it is tied to our own connection before the
    // caller uses it.
    e.xkey.display = display_;
    return true;
}

KeySym X11InputMethod::LookUp(XKeyEvent& key, std::string& text) {
    text.clear();
    if (prepared_) {
        const XimServerThread::Key k = std::move(*prepared_);
        prepared_.reset();
        text = k.text;
        return k.keysym;
    }
    KeySym keysym = NoSymbol;
    const auto it = windows_.find(key.window);
    XIC ic = it != windows_.end() ? it->second.ic : nullptr;
    // Xutf8LookupString is defined for presses only; releases take the keyboard lookup below and
    // yield a keysym without text.
    if (ic && key.type == KeyPress) {
        char small[32];
        Status status = 0;
        int n = Xutf8LookupString(ic, &key, small, int(sizeof small), &keysym, &status);
        if (status == XBufferOverflow) {
            // On overflow n is the length needed: a text of 40 bytes does not fit the 32, so the
            // second call gets room for 40.
            std::vector<char> large(std::size_t(n) + 1);
            n = Xutf8LookupString(ic, &key, large.data(), n, &keysym, &status);
            if (status == XLookupChars || status == XLookupBoth) text.assign(large.data(), std::size_t(n));
        } else if (status == XLookupChars || status == XLookupBoth) {
            text.assign(small, std::size_t(n));
        }
        // For other statuses the keysym is not set by the lookup; text committed without a key
        // reports NoSymbol.
        if (status != XLookupKeySym && status != XLookupBoth) keysym = NoSymbol;
        return keysym;
    }
    // No method: the keyboard's own lookup, whose text is Latin-1.
    char latin1[8];
    const int n = XLookupString(&key, latin1, int(sizeof latin1), &keysym, nullptr);
    // A Latin-1 byte above 0x7F grows to two in UTF-8: 0xE9 becomes C3 A9.
    if (key.type == KeyPress && n == 1) text = base::Utf8OfLatin1(std::string_view(latin1, 1));
    return keysym;
}

}  // namespace platform::x11
