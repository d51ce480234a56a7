#pragma once
// What a window built from a layout may become.  Layouts can come from a
// folder given at run time, so these are what a hostile one can ask for: the
// largest screens have about 16 000 pixels a side, and a glyph much taller
// than a quarter of such a screen is no text anyone reads.  Beyond them the
// load is a reading error instead of gigabytes of pixels.

namespace platform {

inline constexpr int kMaxWindowSide = 16384;  // client pixels a side, after the density scaling
inline constexpr int kMaxFontHeight = 512;    // character height in pixels, after the density scaling
inline constexpr int kMaxControls = 10000;    // controls in one layout

}  // namespace platform
