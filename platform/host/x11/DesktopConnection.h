#pragma once
// A connection of its own to the X server, kept for what the desktop says
// about the screen: its density and work area, read when it opens and again
// after the desktop announces a change.  For a host whose own connection is
// not at hand (SDL keeps its connection to itself).

#include <memory>
#include <optional>

#include "platform/gfx/Geometry.h"
#include "platform/host/x11/DesktopDensity.h"

namespace platform::x11 {

class DesktopConnection {
public:
    // To the server DISPLAY names; null when none answers.
    static std::unique_ptr<DesktopConnection> Open();
    ~DesktopConnection();
    DesktopConnection(const DesktopConnection&) = delete;
    DesktopConnection& operator=(const DesktopConnection&) = delete;

    DensityReading Density() const { return density_; }
    std::optional<Rect> WorkArea() const { return workArea_; }

    // Takes what the server has sent without waiting, and reads again what
    // it changed; true when the density or the work area is new.
    bool Refresh();

private:
    struct Connection;
    explicit DesktopConnection(std::unique_ptr<Connection> c);
    void Read();

    std::unique_ptr<Connection> connection_;
    DensityReading density_;
    std::optional<Rect> workArea_;
};

}  // namespace platform::x11
