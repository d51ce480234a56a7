#pragma once
// Reference pictures for drawing tests.  A test compares what it painted
// with tests/golden/<name>.png; on a difference the actual picture (and a
// map of the differing pixels) is written under the build directory so it
// can be looked at.  Golden files change only deliberately: with
// CALC_UPDATE_GOLDEN=1 in the environment the comparison writes the golden
// file instead, and says so.

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/gfx/PixelBuffer.h"

namespace golden {

// 8-bit RGB PNG files.  ReadPng accepts any PNG libpng can turn into RGB and
// raises std::runtime_error for anything else.
void WritePng(const std::filesystem::path& file, const platform::PixelBuffer& pixels);
platform::PixelBuffer ReadPng(const std::filesystem::path& file);

// Pixels that differ between two buffers of the same size.
long CountDifferingPixels(const platform::PixelBuffer& a, const platform::PixelBuffer& b);

std::filesystem::path GoldenDirectory();  // <source>/tests/golden
std::filesystem::path ActualDirectory();  // <build>/golden-actual

// Use as EXPECT_TRUE(golden::MatchesGolden(pixels, "push-button-normal")).
::testing::AssertionResult MatchesGolden(const platform::PixelBuffer& actual, std::string_view name);
// The same against golden files in `goldenDirectory`, actual pictures into `actualDirectory`.
::testing::AssertionResult MatchesGoldenIn(const std::filesystem::path& goldenDirectory,
                                           const std::filesystem::path& actualDirectory,
                                           const platform::PixelBuffer& actual, std::string_view name);

}  // namespace golden
