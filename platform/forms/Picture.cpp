/*
 * Holds one bitmap, repaints whenever it is replaced, and draws nothing while it is empty.
 */
#include "platform/forms/Picture.h"

#include <utility>

namespace platform {

Picture::Picture(Form& form) : Control(form) {}

void Picture::SetBitmap(Bitmap bitmap) {
    bitmap_ = std::move(bitmap);
    Invalidate();
}

void Picture::Paint(Painter& p) {
    if (!bitmap_.Empty()) p.DrawBitmap(bitmap_, {0, 0});
}

}  // namespace platform
