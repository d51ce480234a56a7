#pragma once
// The clipboard (wl_data_device) and the primary selection
// (zwp_primary_selection_v1, where the compositor has it) of one seat:
// what other clients offer, read through PipeTransfers; our own offers,
// written there too, and answered at once when we ask for them ourselves.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/Host.h"
#include "platform/hostapi/SelectionAnswers.h"
#include "platform/host/wayland/PipeTransfers.h"

struct wl_display;
struct wl_seat;
struct wl_data_device_manager;
struct zwp_primary_selection_device_manager_v1;

namespace platform::wayland {

class WaylandSelections {
public:
    // Either manager may be null (no such selection here).  `wake` runs on
    // the transfers' thread after each answer.
    WaylandSelections(wl_display* display, wl_seat* seat, wl_data_device_manager* clipboard,
                      zwp_primary_selection_device_manager_v1* primary, std::function<void()> wake);
    ~WaylandSelections();
    WaylandSelections(const WaylandSelections&) = delete;
    WaylandSelections& operator=(const WaylandSelections&) = delete;

    bool Has(Selection selection) const;
    // `serial`: the latest input event's, which the compositor wants as the proof of a user's request.
    bool Offer(Selection selection, std::string_view utf8, std::uint32_t serial);
    bool Request(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes);
    SelectionText Take(std::uint32_t request) { return answers_.Take(request); }
    // The answers to announce since the last call.
    std::vector<SelectionAnswers::Ready> TakeReady();

    struct Channel;

private:
    wl_display* display_;
    std::function<void()> wake_;
    std::unique_ptr<PipeTransfers> transfers_;
    std::unique_ptr<Channel> clipboard_;
    std::unique_ptr<Channel> primary_;
    SelectionAnswers answers_;
};

}  // namespace platform::wayland
