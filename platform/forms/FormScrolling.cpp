/*
 * Passes the scrolling switches to the bars and compares the view's position around the layout.
 */
#include "platform/forms/FormScrolling.h"

namespace platform {

bool FormScrolling::Update(Size content, Size client) {
    const Point before = bars_.Position();
    bars_.Layout(content, client, scrolls_ && horizontal_, scrolls_);
    return bars_.Position() != before;
}

}  // namespace platform
