// Where a picture is, pixel for pixel, in a screen grab: for windows whose
// place the test does not know (a Wayland compositor places them itself).
//
//   e2e-locate-picture SCREEN.ppm PICTURE.ppm
//       prints "X Y", the top-left of the first place (row by row) where the
//       screen shows exactly the picture; exits with 1 when it shows it nowhere.

#include <cstdio>
#include <cstring>

#include "tests/e2e/PpmFile.h"

namespace {

bool ShownAt(const platform::PixelBuffer& screen, const platform::PixelBuffer& picture, int left, int top) {
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint32_t* a = screen.Data() + std::size_t(top + y) * std::size_t(screen.Width()) + std::size_t(left);
        const std::uint32_t* b = picture.Data() + std::size_t(y) * std::size_t(picture.Width());
        if (std::memcmp(a, b, std::size_t(picture.Width()) * 4) != 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCREEN.ppm PICTURE.ppm\n", argv[0]);
        return 2;
    }
    const auto screen = e2e::ReadPpm(argv[1]);
    const auto picture = e2e::ReadPpm(argv[2]);
    if (!screen || !picture) {
        std::fprintf(stderr, "e2e-locate-picture: %s is no binary PPM picture\n", screen ? argv[2] : argv[1]);
        return 2;
    }
    for (int top = 0; top + picture->Height() <= screen->Height(); ++top) {
        for (int left = 0; left + picture->Width() <= screen->Width(); ++left) {
            if (ShownAt(*screen, *picture, left, top)) {
                std::printf("%d %d\n", left, top);
                return 0;
            }
        }
    }
    return 1;
}
