#pragma once
// Windows that are never shown, one for each way a window manager frames a
// window (a dialog or not, sizeable or not), made when a host opens, each
// with a request for the frame it would get (_NET_REQUEST_FRAME_EXTENTS).
// The answers come while the program starts; a form made later (a
// calculator the user opens) learns its frame from them before its own
// window is ever shown, without anything waiting for the window manager.

#include <array>
#include <optional>

#include "platform/host/x11/FrameExtentsCache.h"
#include "platform/host/x11/X11WindowHints.h"

namespace platform::x11 {

class FrameProbe {
public:
    // Nothing is made without a window manager.
    explicit FrameProbe(_XDisplay* display);
    ~FrameProbe();
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;

    // The frame the window manager announced for windows like `kind`
    // (looked up on the server once: a round trip, no waiting); none while
    // it has announced none.
    std::optional<FrameExtents> Of(const FrameKind& kind);

    // A window's frame for a form that asks: its own, else that of a window
    // of its kind (one of the program's, else one of these), else the frame
    // announced last; nothing without a window manager.
    FrameExtents FrameOf(const FrameExtentsCache& cache, WindowHandle w);

private:
    struct Probe {
        unsigned long window = 0;
        std::optional<FrameExtents> frame;
    };
    static std::size_t Index(const FrameKind& kind) { return (kind.dialog ? 2u : 0u) + (kind.resizable ? 1u : 0u); }

    _XDisplay* display_;
    std::array<Probe, 4> probes_{};
};

}  // namespace platform::x11
