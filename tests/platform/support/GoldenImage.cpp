/*
 * Compares a painted picture with a stored PNG and leaves evidence when they differ. MatchesGolden
 * supplies the usual folders to MatchesGoldenIn, which either rewrites the stored file on request
 * or reads it, checks the size and then counts differing pixels. Failures write the actual
 * picture, and a pixel mismatch also writes a map of the differences. Trouble with the PNG files
 * themselves is thrown as an exception and not returned as a failed assertion.
 */
#include "tests/platform/support/GoldenImage.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace golden {

namespace {

// Just the exact value "1" counts; "0", "true" or an empty value leaves the golden files alone.
bool UpdateRequested() {
    const char* value = std::getenv("CALC_UPDATE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

// Black where the pictures agree, red where they differ: the map shows at a
// glance whether a fault is a shifted edge, a changed glyph or a colour.
platform::PixelBuffer DifferenceMap(const platform::PixelBuffer& a, const platform::PixelBuffer& b) {
    // The loops use a's size for both pictures, so the caller must have checked that the sizes are
    // equal.
    platform::PixelBuffer map(a.Width(), a.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) map.Set(x, y, platform::Color{255, 0, 0}.Xrgb());
    return map;
}

}  // namespace

void WritePng(const std::filesystem::path& file, const platform::PixelBuffer& pixels) {
    std::vector<std::uint8_t> rgb(std::size_t(pixels.Width()) * std::size_t(pixels.Height()) * 3);
    std::size_t i = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t p = pixels.At(x, y);
            // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x00FF8000 becomes
            // 255, 128, 0. The top byte is dropped.
            rgb[i++] = std::uint8_t(p >> 16);
            rgb[i++] = std::uint8_t(p >> 8);
            rgb[i++] = std::uint8_t(p);
        }
    }
    // The folder for actual pictures may not exist until the first failure.
    std::filesystem::create_directories(file.parent_path());
    png_image image;
    // libpng's simplified interface requires a zeroed structure with its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(pixels.Width());
    image.height = png_uint_32(pixels.Height());
    image.format = PNG_FORMAT_RGB;
    // The first 0 says the samples are already 8-bit, and the second, the row stride, says that
    // rows follow each other without padding, as the loop above packed them.
    if (!png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot write " + file.string() + ": " + image.message);
}

platform::PixelBuffer ReadPng(const std::filesystem::path& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str()))
        throw std::runtime_error("cannot read " + file.string() + ": " + image.message);
    // Reading the header stored the file's own format here. Replacing it asks libpng to convert to
    // RGB, and it must happen before PNG_IMAGE_SIZE, which works out the buffer size from the
    // format.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        // The message is copied before the structure is released, so the exception does not depend
        // on what png_image_free leaves in it.
        const std::string message = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot decode " + file.string() + ": " + message);
    }
    platform::PixelBuffer pixels(int(image.width), int(image.height));
    std::size_t i = 0;
    for (int y = 0; y < pixels.Height(); ++y) {
        // Three bytes per pixel, in the order WritePng stores them, so a colour survives writing
        // and reading unchanged.
        for (int x = 0; x < pixels.Width(); ++x, i += 3)
            pixels.Set(x, y, platform::Color{rgb[i], rgb[i + 1], rgb[i + 2]}.Xrgb());
    }
    return pixels;
}

long CountDifferingPixels(const platform::PixelBuffer& a, const platform::PixelBuffer& b) {
    // A count over a shared part could report 0 for pictures that are not the same.
    // MatchesGoldenIn compares sizes first, so it does not reach this throw.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        throw std::invalid_argument("pictures of different sizes cannot be compared pixel by pixel");
    long count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) ++count;
    return count;
}

// The source and build folders are fixed when the program is compiled, so the result does not
// depend on the working directory.
std::filesystem::path GoldenDirectory() { return std::filesystem::path(CALC_SOURCE_DIR) / "tests" / "golden"; }

std::filesystem::path ActualDirectory() { return std::filesystem::path(CALC_BINARY_DIR) / "golden-actual"; }

::testing::AssertionResult MatchesGolden(const platform::PixelBuffer& actual, std::string_view name) {
    return MatchesGoldenIn(GoldenDirectory(), ActualDirectory(), actual, name);
}

::testing::AssertionResult MatchesGoldenIn(const std::filesystem::path& goldenDirectory,
                                           const std::filesystem::path& actualDirectory,
                                           const platform::PixelBuffer& actual, std::string_view name) {
    const std::string fileName = std::string(name) + ".png";
    const std::filesystem::path goldenFile = goldenDirectory / fileName;
    // Decided before the golden file is looked at, so a missing, unreadable or differently sized
    // one can be replaced too. The assertion then succeeds whatever was painted.
    if (UpdateRequested()) {
        WritePng(goldenFile, actual);
        std::printf("CALC_UPDATE_GOLDEN=1: wrote golden image %s\n", goldenFile.c_str());
        return ::testing::AssertionSuccess() << "golden image " << goldenFile << " rewritten";
    }
    const std::filesystem::path actualFile = actualDirectory / fileName;
    // A missing golden file fails the test, so a new picture has to be accepted on purpose.
    if (!std::filesystem::exists(goldenFile)) {
        WritePng(actualFile, actual);
        return ::testing::AssertionFailure() << "no golden image " << goldenFile << "; the actual picture is "
                                             << actualFile << " (run with CALC_UPDATE_GOLDEN=1 to accept it)";
    }
    const platform::PixelBuffer expected = ReadPng(goldenFile);
    // This must come before the count, which throws on unequal sizes; here the message can give
    // both sizes and the picture is kept.
    if (expected.Width() != actual.Width() || expected.Height() != actual.Height()) {
        WritePng(actualFile, actual);
        return ::testing::AssertionFailure()
               << name << ": the golden image is " << expected.Width() << "x" << expected.Height()
               << ", the actual picture " << actual.Width() << "x" << actual.Height() << "; see " << actualFile;
    }
    const long differing = CountDifferingPixels(expected, actual);
    if (differing == 0) {
        // A picture left by an earlier failure would mislead once the test passes. Failing to
        // delete it is ignored, because the comparison itself succeeded.
        std::error_code ignored;
        std::filesystem::remove(actualFile, ignored);
        return ::testing::AssertionSuccess();
    }
    WritePng(actualFile, actual);
    const std::filesystem::path mapFile = actualDirectory / (std::string(name) + ".diff.png");
    // The sizes are known to be equal here, as DifferenceMap needs.
    WritePng(mapFile, DifferenceMap(expected, actual));
    return ::testing::AssertionFailure() << name << ": " << differing << " of "
                                         << long(actual.Width()) * actual.Height() << " pixels differ from "
                                         << goldenFile << "; actual picture " << actualFile
                                         << ", differing pixels in red " << mapFile;
}

}  // namespace golden
