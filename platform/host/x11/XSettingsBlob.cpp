/*
 * Finds one integer setting by walking an XSETTINGS blob from its start, since the entries vary in
 * length and nothing tells where one begins. XSettingsInteger steps through the header and the
 * entries by way of BlobReader, which keeps the position and the declared byte order, so
 * ReadByteOrder has to come first. Each read checks the bytes left before it moves on, and a
 * failed one ends the search with no value.
 */
#include "platform/host/x11/XSettingsBlob.h"

namespace platform::x11 {

namespace {

// The byte-order byte, as the X protocol numbers them.
enum : std::uint8_t { kLsbFirst = 0, kMsbFirst = 1 };

enum : std::uint8_t { kTypeInteger = 0, kTypeString = 1, kTypeColor = 2 };

// Reads the blob's fields in the byte order it declares, failing once on
// anything that runs past its end.
class BlobReader {
public:
    explicit BlobReader(std::span<const unsigned char> blob) : blob_(blob) {}

    bool ReadByteOrder() {
        const auto order = Byte();
        if (!order || (*order != kLsbFirst && *order != kMsbFirst)) return false;
        msbFirst_ = *order == kMsbFirst;
        return Skip(3);
    }
    std::optional<std::uint8_t> Byte() {
        if (pos_ + 1 > blob_.size()) return std::nullopt;
        return blob_[pos_++];
    }
    // Takes the most significant byte first, whichever end it lies at: the bytes 02 01 give 0x0102
    // = 258 in LSB-first order and 0x0201 = 513 in MSB-first order.
    std::optional<std::uint32_t> Card(int bytes) {
        if (pos_ + std::size_t(bytes) > blob_.size()) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::uint32_t b = blob_[pos_ + std::size_t(msbFirst_ ? i : bytes - 1 - i)];
            v = (v << 8) | b;
        }
        pos_ += std::size_t(bytes);
        return v;
    }
    // `count` bytes, then the padding to the next multiple of four.
    std::optional<std::string_view> Padded(std::uint32_t count) {
        if (count > blob_.size() - pos_) return std::nullopt;
        const std::string_view s(reinterpret_cast<const char*>(blob_.data() + pos_), count);
        pos_ += count;
        // A count of 5 skips 3 more bytes, a count of 8 none: the outer % 4 turns a padding of 4
        // into 0.
        if (!Skip((4 - count % 4) % 4)) return std::nullopt;
        return s;
    }
    bool Skip(std::size_t bytes) {
        if (bytes > blob_.size() - pos_) return false;
        pos_ += bytes;
        return true;
    }

private:
    std::span<const unsigned char> blob_;
    // Never past the blob's size, so that `size() - pos_` cannot wrap around.
    std::size_t pos_ = 0;
    bool msbFirst_ = false;
};

}  // namespace

std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> blob, std::string_view name) {
    BlobReader r(blob);
    if (!r.ReadByteOrder() || !r.Skip(4)) return std::nullopt;  // the serial
    const auto count = r.Card(4);
    if (!count) return std::nullopt;
    // The count is only the blob's claim: one too large ends at the first read past the end.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = r.Byte();
        if (!type || !r.Skip(1)) return std::nullopt;
        const auto nameLength = r.Card(2);
        if (!nameLength) return std::nullopt;
        const auto settingName = r.Padded(*nameLength);
        if (!settingName || !r.Skip(4)) return std::nullopt;  // the last-change serial
        switch (*type) {
            case kTypeInteger: {
                const auto value = r.Card(4);
                if (!value) return std::nullopt;
                if (*settingName == name) return static_cast<std::int32_t>(*value);
                break;
            }
            case kTypeString: {
                const auto length = r.Card(4);
                if (!length || !r.Padded(*length)) return std::nullopt;
                if (*settingName == name) return std::nullopt;
                break;
            }
            case kTypeColor:
                if (!r.Skip(8)) return std::nullopt;
                if (*settingName == name) return std::nullopt;
                break;
            default: return std::nullopt;  // of unknown size: nothing after it can be read
        }
    }
    return std::nullopt;
}

}  // namespace platform::x11
