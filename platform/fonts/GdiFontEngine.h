#pragma once
// Faces through GDI, glyphs as GDI rasterises them (GetGlyphOutlineW's gray
// levels), drawn straight into a PixelBuffer: the Windows counterpart of
// the FreeType engine.  The layouts' families come to the program's own
// faces, which it ships beside itself and loads for itself alone
// (PrivateFonts.h).

#include <memory>

#include "platform/gfx/FontEngine.h"

namespace platform {

std::unique_ptr<FontEngine> CreateGdiFontEngine();

}  // namespace platform
