#pragma once
// A bitmap drawn at its own size at the top-left of the control's area; the
// rest of the area shows the form behind it.

#include "platform/forms/Control.h"
#include "platform/gfx/Bitmap.h"

namespace platform {

class Picture : public Control {
public:
    explicit Picture(Form& form);

    const Bitmap& GetBitmap() const { return bitmap_; }
    void SetBitmap(Bitmap bitmap);

    bool IsGraphic() const override { return true; }
    void Paint(Painter& p) override;

private:
    Bitmap bitmap_;
};

}  // namespace platform
