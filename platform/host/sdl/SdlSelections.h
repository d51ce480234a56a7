#pragma once
// The SDL host's clipboard and primary selection.  Offers go through SDL,
// which keeps them in a window of its own (X11) or a data source (Wayland)
// that outlives the program's windows.  Reading depends on the system:
//  - X11: the selection protocol on a thread and connection of its own
//    (X11SelectionReader), since SDL 2.26 would wait on the GUI thread and
//    take the clipboard over from a silent owner;
//  - elsewhere (Wayland): SDL's own reading, on the GUI thread; on Wayland
//    it waits only while the owner writes, giving up after 14 ms of silence.
//    A data device of the host's own on SDL's connection is no way round
//    that: weston 10 makes an offer to each data device of the client with
//    the keyboard, SDL's last, and answers a receive only on the last one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/hostapi/Host.h"
#include "platform/hostapi/SelectionAnswers.h"
#include "platform/host/x11/X11SelectionReader.h"

namespace platform {

class SdlSelections {
public:
    // After SDL_Init.  `wake` runs on another thread when an answer is ready.
    explicit SdlSelections(std::function<void()> wake);
    ~SdlSelections();

    bool Has(Selection selection) const;
    bool Offer(Selection selection, std::string_view utf8);
    bool Request(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes);
    SelectionText Take(std::uint32_t request);

    // The answers that came since the last call, to be announced.
    std::vector<SelectionAnswers::Ready> TakeReady();

private:
    bool primary_ = false;
    std::unique_ptr<x11::SelectionReader> reader_;  // on X11 only
    SelectionAnswers answers_;
};

}  // namespace platform
