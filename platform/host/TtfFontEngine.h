#pragma once
// Faces through fontconfig, glyphs through SDL2_ttf, drawn straight into a
// PixelBuffer.  Works without SDL_Init and without a display.

#include <memory>

#include "platform/FontEngine.h"

namespace platform {

std::unique_ptr<FontEngine> CreateTtfFontEngine();

}  // namespace platform
