#pragma once
// The X11 host's clipboard and primary selection.  Offers are owned by a
// window of their own, unmapped, which outlives the program's windows, and
// answered on the GUI thread as the owner's requests come in (the program's
// own reads among them); reading goes through the selection reader's thread
// and connection, so that the GUI thread never waits for another program.
// An offer larger than one request carries is not given (no INCR): the
// requester gets no text.  When the program ends, the clipboard goes to the
// desktop's clipboard manager, if one runs (ClipboardHandOver.h).

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/Host.h"
#include "platform/hostapi/SelectionAnswers.h"
#include "platform/host/x11/X11SelectionReader.h"

namespace platform::x11 {

class X11Selections {
public:
    // `wake` runs on the reader's thread when an answer is ready.
    X11Selections(Display* display, std::function<void()> wake);
    ~X11Selections();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // `time` is the moment of the user's action that offers (ICCCM asks for
    // one; CurrentTime where none is known).
    bool Offer(Selection selection, std::string_view utf8, Time time);
    bool Request(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes);
    SelectionText Take(std::uint32_t request);

    // The answers that came since the last call, to be announced.
    std::vector<SelectionAnswers::Ready> TakeReady();

    // Another program's request for an offer, or the news that another took
    // a selection over; false for every other event.
    bool Handle(const XEvent& e);

private:
    Atom AtomOf(Selection selection) const { return selection == Selection::Primary ? XA_PRIMARY : clipboard_; }
    void Answer(const XSelectionRequestEvent& r);
    bool GiveMany(const XSelectionRequestEvent& r);
    bool Give(const XSelectionRequestEvent& r, Atom target, Atom property);

    Display* display_;
    std::function<void()> wake_;
    Window owner_ = None;  // made with the first offer
    Atom clipboard_, targets_, utf8_, text_, timestamp_, multiple_, atomPair_;
    struct Offered {
        std::string utf8;
        Time since = CurrentTime;
    };
    std::map<Atom, Offered> offers_;
    std::unique_ptr<SelectionReader> reader_;  // made with the first request
    SelectionAnswers answers_;
};

}  // namespace platform::x11
