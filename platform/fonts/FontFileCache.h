#pragma once
// Which font file each face request came to, kept between runs.  Reading
// fontconfig's configuration takes longer than the rest of start-up to the
// first frame, and costs about a megabyte: with the answers kept, a start
// needs no fontconfig at all.
//
// The answers stand only while everything they were worked out from is as it
// was: the configuration files and their folders, the font folders, the font
// files given, the places a user's own configuration or fonts would go, and
// the environment variables fontconfig reads.  Anything else (a changed or
// new file, another environment, a cache file that is damaged or of another
// version) leaves the cache empty, and fontconfig answers as before.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/FontEngine.h"
#include "platform/fonts/FontLocator.h"

namespace platform {

class FontFileCache {
public:
    // $XDG_CACHE_HOME/calcform/font-files, else ~/.cache/calcform/font-files;
    // empty when neither folder is known (no cache then).
    static std::string DefaultPath();

    // The answers in `path`, or none when it is missing, damaged or out of
    // date.  It is read by the rule for files others control: a cache that is
    // no regular file, is larger than kMaxBytes or cannot be read gives no
    // answers and says why in Refused(), and the next Save replaces it.
    static FontFileCache Load(const std::string& path);
    // The answers in a cache file's text, checked as Load checks them.
    static FontFileCache Parse(std::string_view text);

    // A cache names a few faces and the hundred or so files they came from:
    // a few kilobytes.  Anything near this limit is not one of ours.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    bool Empty() const { return entries_.empty(); }
    const FontLocation* Find(const FontRequest& request) const;
    void Add(const FontRequest& request, const FontLocation& location);
    // Forgets the answer to a request (one that no longer opens).
    void Remove(const FontRequest& request);
    // Why Load read nothing from a file that is there; empty when it read it
    // or there was none.
    const std::string& Refused() const { return refused_; }

    // Writes the answers with the present state of `sources` (files or
    // folders, present or not) and of the environment, replacing the file
    // in one step so that a reader never sees half of it.  False when it
    // cannot be written; the program runs on without it.
    bool Save(const std::string& path, const std::vector<std::string>& sources) const;

    // What the answers of `config` depend on, for Save: its configuration
    // files and their folders, its font folders, and the user's own places.
    static std::vector<std::string> SourcesOf(FcConfig* config);
    // The environment variables whose values the answers depend on.
    static std::span<const char* const> EnvironmentRead();

private:
    struct Entry {
        std::string family;
        bool bold = false;
        FontLocation location;
    };
    std::vector<Entry> entries_;
    std::string refused_;
};

}  // namespace platform
