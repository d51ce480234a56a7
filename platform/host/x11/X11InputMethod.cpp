#include "platform/host/x11/X11InputMethod.h"

#include <X11/Xutil.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/Latin1.h"

namespace platform::x11 {

namespace {

// The styles this program can offer: the method draws what it needs (a
// candidate list) itself, or needs nothing drawn.
constexpr XIMStyle kStyles[] = {XIMPreeditNothing | XIMStatusNothing, XIMPreeditNone | XIMStatusNone};

// libX11 binds a method to the locale's character set when it opens, and
// finds the Compose table by the locale: the user's locale for that moment,
// as the program otherwise runs in the C locale.
class UserCharacterLocale {
public:
    UserCharacterLocale() {
        if (const char* now = std::setlocale(LC_CTYPE, nullptr)) previous_ = now;
        if (!std::setlocale(LC_CTYPE, "") || !XSupportsLocale()) std::setlocale(LC_CTYPE, "C");
    }
    ~UserCharacterLocale() { std::setlocale(LC_CTYPE, previous_.empty() ? "C" : previous_.c_str()); }
    UserCharacterLocale(const UserCharacterLocale&) = delete;
    UserCharacterLocale& operator=(const UserCharacterLocale&) = delete;

private:
    std::string previous_;
};

}  // namespace

bool NamesInputServer(std::string_view modifiers) {
    const std::size_t at = modifiers.find("@im=");
    if (at == std::string_view::npos) return false;
    std::string_view name = modifiers.substr(at + 4);
    name = name.substr(0, name.find('@'));
    return !name.empty() && name != "none" && name != "local";
}

X11InputMethod::X11InputMethod(Display* display, std::string_view appName) : display_(display), name_(appName) {}

X11InputMethod::~X11InputMethod() {
    if (waiting_)
        XUnregisterIMInstantiateCallback(display_, nullptr, name_.data(), name_.data(), Instantiated,
                                         reinterpret_cast<XPointer>(this));
    Close();
}

void X11InputMethod::Close() {
    for (auto& [w, c] : windows_) {
        if (c.ic) XDestroyIC(c.ic);
        c.ic = nullptr;
    }
    if (method_) XCloseIM(method_);
    method_ = nullptr;
}

void X11InputMethod::Open() {
    if (method_ || tried_) return;
    tried_ = true;
    const UserCharacterLocale locale;
    // XMODIFIERS names the server; without one (or when it does not
    // answer) libX11's own method still composes.
    OpenWith("");
    local_ = false;
    const char* modifiers = std::getenv("XMODIFIERS");
    own_ = method_ != nullptr && !NamesInputServer(modifiers ? modifiers : "");
    if (!method_) {
        OpenWith("@im=none");
        local_ = own_ = method_ != nullptr;
    }
    dead_.Clear();
    if (!method_) return;
    for (auto& [w, c] : windows_) CreateContext(w, c);
}

void X11InputMethod::OpenWith(const char* modifiers) {
    if (!XSetLocaleModifiers(modifiers)) return;
    XIM method = XOpenIM(display_, nullptr, name_.data(), name_.data());
    if (!method) return;
    XIMStyles* offered = nullptr;
    XIMStyle chosen = 0;
    if (!XGetIMValues(method, XNQueryInputStyle, &offered, nullptr) && offered) {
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
    XIMCallback destroyed{reinterpret_cast<XPointer>(this), Destroyed};
    XSetIMValues(method, XNDestroyCallback, &destroyed, nullptr);
    method_ = method;
    style_ = chosen;
}

// The server went away: its contexts are gone with it.  When one comes
// back, libX11 says so.
void X11InputMethod::Destroyed(XIM, XPointer self, XPointer) {
    auto* m = reinterpret_cast<X11InputMethod*>(self);
    m->method_ = nullptr;
    m->tried_ = false;
    for (auto& [w, c] : m->windows_) c.ic = nullptr;
    if (!m->waiting_) {
        m->waiting_ = XRegisterIMInstantiateCallback(m->display_, nullptr, m->name_.data(), m->name_.data(),
                                                     Instantiated, self) != 0;
    }
}

void X11InputMethod::Instantiated(Display*, XPointer self, XPointer) {
    auto* m = reinterpret_cast<X11InputMethod*>(self);
    if (m->method_ && !m->local_) return;
    m->Close();
    m->tried_ = false;
    m->Open();
    if (m->method_ && !m->local_ && m->waiting_) {
        XUnregisterIMInstantiateCallback(m->display_, nullptr, m->name_.data(), m->name_.data(), Instantiated, self);
        m->waiting_ = false;
    }
}

void X11InputMethod::AddWindow(Window w, long events) {
    Context& c = windows_[w];
    c.events = events;
    if (method_) CreateContext(w, c);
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
    const auto it = windows_.find(w);
    if (it == windows_.end()) return;
    if (it->second.ic) XDestroyIC(it->second.ic);
    windows_.erase(it);
}

void X11InputMethod::SetFocus(Window w, bool focused) {
    dead_.Clear();
    const auto it = windows_.find(w);
    if (it == windows_.end() || !it->second.ic) return;
    if (focused)
        XSetICFocus(it->second.ic);
    else
        XUnsetICFocus(it->second.ic);
}

XIC X11InputMethod::ContextOf(Window w) const {
    const auto it = windows_.find(w);
    return it != windows_.end() ? it->second.ic : nullptr;
}

// libX11's own method puts what a key composed back at the head of the
// queue, before XFilterEvent returns.
bool X11InputMethod::CommitWaits(const XKeyEvent& key) const {
    if (XEventsQueued(display_, QueuedAlready) == 0) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    return next.type == KeyPress && next.xkey.keycode == 0 && next.xkey.window == key.window;
}

bool X11InputMethod::Filter(XEvent& e) {
    if (!own_ || e.type != KeyPress || e.xkey.keycode == 0) return XFilterEvent(&e, None);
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

KeySym X11InputMethod::LookUp(XKeyEvent& key, std::string& text) {
    text.clear();
    KeySym keysym = NoSymbol;
    const auto it = windows_.find(key.window);
    XIC ic = it != windows_.end() ? it->second.ic : nullptr;
    if (ic && key.type == KeyPress) {
        char small[32];
        Status status = 0;
        int n = Xutf8LookupString(ic, &key, small, int(sizeof small), &keysym, &status);
        if (status == XBufferOverflow) {
            std::vector<char> large(std::size_t(n) + 1);
            n = Xutf8LookupString(ic, &key, large.data(), n, &keysym, &status);
            if (status == XLookupChars || status == XLookupBoth) text.assign(large.data(), std::size_t(n));
        } else if (status == XLookupChars || status == XLookupBoth) {
            text.assign(small, std::size_t(n));
        }
        if (status != XLookupKeySym && status != XLookupBoth) keysym = NoSymbol;
        return keysym;
    }
    // No method: the keyboard's own lookup, whose text is Latin-1.
    char latin1[8];
    const int n = XLookupString(&key, latin1, int(sizeof latin1), &keysym, nullptr);
    if (key.type == KeyPress && n == 1) text = base::Utf8OfLatin1(std::string_view(latin1, 1));
    return keysym;
}

}  // namespace platform::x11
