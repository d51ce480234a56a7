#pragma once
// Faces through fontconfig, glyphs through FreeType, drawn straight into a
// PixelBuffer.  Works without a display.

#include <memory>

#include "platform/gfx/FontEngine.h"

namespace platform {

std::unique_ptr<FontEngine> CreateTtfFontEngine();

// A missing face is reported once per process; this forgets which were, so
// that a test run again in the same process sees its report again.
void ForgetReportedMissingFonts();

}  // namespace platform
