#pragma once
// The screen: its size in pixels, read from the host each time it is asked,
// and its density, read once when the application starts (a failed reading
// counts as 96 pixels per inch).

#include "platform/Host.h"

namespace platform {

class Screen {
public:
    explicit Screen(const Host& host);

    int Width() const { return host_->Screen().width; }
    int Height() const { return host_->Screen().height; }
    int PixelsPerInch() const { return pixelsPerInch_; }

    static constexpr int kDefaultPixelsPerInch = 96;

private:
    const Host* host_;
    int pixelsPerInch_;
};

}  // namespace platform
