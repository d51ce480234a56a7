// Arbitrary text as the font-file cache: answers or none, never a crash,
// undefined behaviour or memory beyond the text's size.  The environment
// fontconfig reads is cleared first, so that the cache's own lines for it
// ("env NAME 0") can be matched and the fuzzer reaches the faces.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/fonts/FontFileCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const char* name : platform::FontFileCache::EnvironmentRead()) unsetenv(name);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::FontFileCache cache =
        platform::FontFileCache::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* family : {"Digital", "MS Sans Serif", "Arial Black", ""}) {
        for (const bool bold : {false, true}) {
            const platform::FontLocation* l = cache.Find({family, 13, bold});
            if (!l) continue;
            if (l->widthPercent <= 0 || l->file.size() > size || l->found.size() > size) std::abort();
        }
    }
    if (!cache.Refused().empty()) std::abort();  // only Load refuses a file
    return 0;
}
