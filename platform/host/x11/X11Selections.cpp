#include "platform/host/x11/X11Selections.h"

#include <X11/Xatom.h>

#include "base/Latin1.h"
#include "platform/host/x11/ClipboardHandOver.h"
#include "platform/host/x11/XProperty.h"

#include <optional>
#include <utility>

namespace platform::x11 {

X11Selections::X11Selections(Display* display, std::function<void()> wake)
    : display_(display),
      wake_(std::move(wake)),
      clipboard_(XInternAtom(display, "CLIPBOARD", False)),
      targets_(XInternAtom(display, "TARGETS", False)),
      utf8_(XInternAtom(display, "UTF8_STRING", False)),
      text_(XInternAtom(display, "TEXT", False)),
      timestamp_(XInternAtom(display, "TIMESTAMP", False)),
      multiple_(XInternAtom(display, "MULTIPLE", False)),
      atomPair_(XInternAtom(display, "ATOM_PAIR", False)) {}

// What is on the clipboard outlives the program where a clipboard manager
// runs to take it.
X11Selections::~X11Selections() {
    reader_.reset();
    if (owner_ == None) return;
    if (offers_.count(clipboard_) != 0) {
        const Atom kept[] = {utf8_, XA_STRING, text_};
        ClipboardHandOver(display_, owner_, [this](const XSelectionRequestEvent& r) { Answer(r); }).Run(kept);
    }
    XDestroyWindow(display_, owner_);
}

// The owner window is made at the first offer and serves every selection after that. It is never
// mapped; it exists to own selections and receive their events.
bool X11Selections::Offer(Selection selection, std::string_view utf8, Time time) {
    if (owner_ == None) {
        owner_ = XCreateWindow(display_, DefaultRootWindow(display_), -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0,
                               nullptr);
        if (owner_ == None) return false;
    }
    const Atom atom = AtomOf(selection);
    XSetSelectionOwner(display_, atom, owner_, time);
    // The server refuses an owner whose time is older than the present owner's.
    if (XGetSelectionOwner(display_, atom) != owner_) {
        offers_.erase(atom);
        return false;
    }
    offers_[atom] = Offered{std::string(utf8), time};
    return true;
}

bool X11Selections::Request(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    // The reader is created at the first request. If that fails the request returns false, and the
    // next one tries again.
    if (!reader_) reader_ = SelectionReader::Create(wake_);
    return reader_ && reader_->Request(selection, requester, request, maxBytes);
}

std::vector<SelectionAnswers::Ready> X11Selections::TakeReady() {
    // Answers enter the store only here, so Take finds a text from the reader only after this has
    // run.
    if (reader_)
        for (SelectionReader::Answer& a : reader_->TakeAnswers())
            answers_.Store(a.requester, a.request, std::move(a.text));
    return answers_.TakeReady();
}

SelectionText X11Selections::Take(std::uint32_t request) { return answers_.Take(request); }

// True means the event concerned the owner window and is dealt with; before the first offer there
// is no such window and every event is left to the caller.
bool X11Selections::Handle(const XEvent& e) {
    if (owner_ == None) return false;
    if (e.type == SelectionClear && e.xselectionclear.window == owner_) {
        offers_.erase(e.xselectionclear.selection);
        return true;
    }
    if (e.type == SelectionRequest && e.xselectionrequest.owner == owner_) {
        Answer(e.xselectionrequest);
        return true;
    }
    return false;
}

// The answer goes into the requester's property, and a SelectionNotify says
// which (None: not given).
void X11Selections::Answer(const XSelectionRequestEvent& r) {
    // A requester of the oldest kind names no property: the target serves.
    const Atom property = r.property != None ? r.property : r.target;
    const bool given = r.target == multiple_ ? GiveMany(r) : Give(r, r.target, property);
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = display_;
    notify.xselection.requestor = r.requestor;
    notify.xselection.selection = r.selection;
    notify.xselection.target = r.target;
    notify.xselection.property = given ? property : None;
    notify.xselection.time = r.time;
    XSendEvent(display_, r.requestor, False, NoEventMask, &notify);
}

// MULTIPLE, as clipboard managers ask: the requester's property holds pairs
// of a target and a property; each is given, and a pair not given gets None
// for its property.
bool X11Selections::GiveMany(const XSelectionRequestEvent& r) {
    if (r.property == None) return false;
    constexpr long kMaxPairs = 64;
    auto pairs = ReadLongs(display_, r.requestor, r.property, atomPair_, kMaxPairs * 2);
    if (!pairs || pairs->size() % 2 != 0) return false;
    for (std::size_t i = 0; i < pairs->size(); i += 2) {
        const Atom target = Atom((*pairs)[i]);
        const Atom property = Atom((*pairs)[i + 1]);
        if (target == multiple_ || property == None || !Give(r, target, property)) (*pairs)[i + 1] = long(None);
    }
    XChangeProperty(display_, r.requestor, r.property, atomPair_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs->data()), int(pairs->size()));
    return true;
}

// One target into one property of the requester's; false when not given.
bool X11Selections::Give(const XSelectionRequestEvent& r, Atom target, Atom property) {
    bool given = false;
    const auto offer = offers_.find(r.selection);
    // A request from before the offer asks about an earlier owner.
    if (offer != offers_.end() &&
        (r.time == CurrentTime || offer->second.since == CurrentTime || r.time >= offer->second.since)) {
        const std::string& text = offer->second.utf8;
        // One request must carry it, with room for the request itself.
        const long room =
            (XExtendedMaxRequestSize(display_) ? XExtendedMaxRequestSize(display_) : XMaxRequestSize(display_)) * 4 -
            64;
        if (target == targets_) {
            const Atom targets[] = {targets_, utf8_, XA_STRING, text_, timestamp_, multiple_};
            XChangeProperty(display_, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), int(std::size(targets)));
            given = true;
        } else if (target == timestamp_) {
            const long since = long(offer->second.since);
            XChangeProperty(display_, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&since), 1);
            given = true;
        } else if ((target == utf8_ || target == text_) && long(text.size()) <= room) {
            XChangeProperty(display_, r.requestor, property, utf8_, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
            given = true;
        } else if (target == XA_STRING) {
            if (const auto latin1 = base::Latin1OfUtf8(text); latin1 && long(latin1->size()) <= room) {
                XChangeProperty(display_, r.requestor, property, XA_STRING, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(latin1->data()), int(latin1->size()));
                given = true;
            }
        }
    }
    return given;
}

}  // namespace platform::x11
