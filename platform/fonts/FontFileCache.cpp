/*
 * Keeps font lookup answers in a tab-separated text file and decides whether they may be used
 * again. Save writes a header, the environment, a stamp for each source and then the faces; Load
 * hands the file's text to Parse, which recomputes the environment and stamp lines and gives up at
 * the first difference. Save and Parse share StampOf and EnvironmentLine, so both sides form those
 * texts alike. Between the two, Find, Add and Remove work on the entries in memory, and SourcesOf
 * supplies the paths Save should stamp.
 */
#include "platform/fonts/FontFileCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>  // program_invocation_short_name
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/BoundedFile.h"

namespace platform {

namespace {

// Parse compares the first line with this whole text, so changing it makes every file written
// before read as empty. Change it whenever the layout of the lines changes.
constexpr std::string_view kHeader = "font-files\t1";

// What fontconfig reads besides its files: another value, another answer.
// The locale ones pick the language a fallback face must cover.
constexpr std::array<const char*, 10> kEnvironment{
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",     "XDG_CONFIG_HOME",
    "XDG_DATA_HOME",   "FC_LANG",         "LC_ALL",             "LC_CTYPE", "LANG"};

// A file's or folder's state as one text: its change time and size, or "-"
// when it is not there.
std::string StampOf(const std::string& path) {
    // The answer has three tab-separated fields in either case, which gives a source line its
    // fixed five. A path that was absent at Save and still is compares equal; once it appears, the
    // dashes no longer match.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "-\t-\t-";
    return std::to_string(st.st_mtim.tv_sec) + "\t" + std::to_string(st.st_mtim.tv_nsec) + "\t" +
           std::to_string(st.st_size);
}

std::string EnvironmentLine(const char* name) {
    const char* value = std::getenv(name);
    // The flag tells an unset variable from one set to nothing: HOME unset ends in "0" and an
    // empty field, HOME set but empty in "1" and an empty field. Both forms have four fields.
    return std::string("env\t") + name + (value ? std::string("\t1\t") + value : std::string("\t0\t"));
}

// Tab and newline separate fields and lines, so a text holding one could not be read back as it
// was written.
bool Writable(std::string_view field) { return field.find_first_of("\t\n\r") == std::string_view::npos; }

std::vector<std::string_view> Fields(std::string_view line) {
    // Empty fields are kept: "a", tab, tab, "b" gives three. Even an empty line gives one field,
    // so Parse may look at the first without checking. The views point into the line and last only
    // as long as its text.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

bool ReadInt(std::string_view text, int& value) {
    // The number must fill the whole field: "12x" converts to 12 but stops before the x and is
    // refused, as is an empty field.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ReadFlag(std::string_view text, bool& value) {
    if (text != "0" && text != "1") return false;
    value = text == "1";
    return true;
}

std::string Folder(const char* variable, const char* underHome) {
    // A value that is not an absolute path counts as unset, and the place under HOME is taken
    // instead. With no HOME either, the empty result tells callers there is no such folder.
    if (const char* v = std::getenv(variable); v && *v == '/') return v;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + underHome;
    return "";
}

}  // namespace

std::span<const char* const> FontFileCache::EnvironmentRead() { return kEnvironment; }

std::string FontFileCache::DefaultPath() {
    const std::string folder = Folder("XDG_CACHE_HOME", "/.cache");
    // A folder of the running program's own, as the cache conventions ask.
    return folder.empty() ? "" : folder + "/" + program_invocation_short_name + "/font-files";
}

FontFileCache FontFileCache::Load(const std::string& path) {
    if (path.empty()) return {};
    const base::BoundedFile file = base::ReadBoundedFile(path, kMaxBytes);
    if (file.status != base::FileStatus::Read) {
        FontFileCache none;
        none.refused_ = file.error;
        return none;
    }
    return Parse(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
}

FontFileCache FontFileCache::Parse(std::string_view text) {
    FontFileCache cache;
    // Entries gather here and reach the cache only after the last check, so each early return
    // hands back an empty cache, never part of one.
    std::vector<Entry> entries;
    std::size_t environmentSeen = 0;
    bool headerSeen = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Every line ends with one: a last line without is a file cut short.
        if (end == std::string_view::npos) return cache;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (!headerSeen) {
            if (line != kHeader) return cache;
            headerSeen = true;
            continue;
        }
        const std::vector<std::string_view> f = Fields(line);
        if (f[0] == "env" && f.size() == 4) {
            // The line is rebuilt from the variable's present value and compared whole, which
            // covers set against unset as well as the value.
            if (line != EnvironmentLine(std::string(f[1]).c_str())) return cache;
            ++environmentSeen;
        } else if (f[0] == "source" && f.size() == 5) {
            const std::string stamp = std::string(f[1]) + "\t" + std::string(f[2]) + "\t" + std::string(f[3]);
            // One changed source discards all the answers, because nothing records which answer
            // depended on which source.
            if (StampOf(std::string(f[4])) != stamp) return cache;
        } else if (f[0] == "face" && f.size() == 9) {
            // The fields come in the order Save writes them: family, bold, file, index, exact,
            // width percent, wanted, found. With the leading word that makes nine, so a new field
            // must be added in both places and in the count.
            Entry e;
            e.family = f[1];
            e.location.file = f[3];
            e.location.wanted = f[7];
            e.location.found = f[8];
            if (!ReadFlag(f[2], e.bold) || !ReadInt(f[4], e.location.index) || !ReadFlag(f[5], e.location.exact) ||
                !ReadInt(f[6], e.location.widthPercent) || e.location.widthPercent <= 0)
                return cache;
            entries.push_back(std::move(e));
        } else {
            return cache;
        }
    }
    // A file cut short, or written before a variable was looked at, proves nothing.
    if (environmentSeen != kEnvironment.size()) return cache;
    cache.entries_ = std::move(entries);
    return cache;
}

const FontLocation* FontFileCache::Find(const FontRequest& request) const {
    // Only family and bold are compared, and family by exact case, so one answer serves every
    // pixel height. The pointer leads into the vector: a later Add or Remove can leave it
    // dangling.
    for (const Entry& e : entries_)
        if (e.family == request.family && e.bold == request.bold) return &e.location;
    return nullptr;
}

void FontFileCache::Remove(const FontRequest& request) {
    std::erase_if(entries_, [&](const Entry& e) { return e.family == request.family && e.bold == request.bold; });
}

void FontFileCache::Add(const FontRequest& request, const FontLocation& location) {
    // An answer already held for the same family and weight is overwritten in place, so adding
    // again makes no second entry.
    for (Entry& e : entries_) {
        if (e.family == request.family && e.bold == request.bold) {
            e.location = location;
            return;
        }
    }
    entries_.push_back({request.family, request.bold, location});
}

bool FontFileCache::Save(const std::string& path, const std::vector<std::string>& sources) const {
    if (path.empty()) return false;
    std::ostringstream out;
    out << kHeader << '\n';
    for (const char* name : kEnvironment) {
        const std::string line = EnvironmentLine(name);
        // A newline inside a value would split the record in two, so no file is written at all.
        if (line.find('\n') != std::string::npos) return false;
        out << line << '\n';
    }
    // The font files the answers name are stamped too, so replacing or deleting one makes the next
    // Load come back empty. A path listed twice is merely checked twice.
    std::vector<std::string> all = sources;
    for (const Entry& e : entries_)
        if (!e.location.file.empty()) all.push_back(e.location.file);
    for (const std::string& source : all) {
        // A source we could not name would go unchecked: then keep nothing.
        if (!Writable(source)) return false;
        out << "source\t" << StampOf(source) << '\t' << source << '\n';
    }
    for (const Entry& e : entries_) {
        const FontLocation& l = e.location;
        // Leaving out one face is harmless, unlike leaving out a source: that request is simply
        // not found next time.
        if (!Writable(e.family) || !Writable(l.file) || !Writable(l.wanted) || !Writable(l.found)) continue;
        out << "face\t" << e.family << '\t' << (e.bold ? 1 : 0) << '\t' << l.file << '\t' << l.index << '\t'
            << (l.exact ? 1 : 0) << '\t' << l.widthPercent << '\t' << l.wanted << '\t' << l.found << '\n';
    }
    // The error is not looked at here; if the folder could not be made, opening the temporary file
    // fails and the flush below reports it.
    std::error_code error;
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path(), error);
    // The temporary file sits beside the target, so the rename stays within one file system, and
    // the process number keeps two running programs from writing to the same one.
    const std::string temporary = path + ".new" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << out.str();
        // Flushing brings write errors out before the rename, and a failed open shows here as
        // well. The inner block then closes the file before it is moved into place.
        if (!file.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> FontFileCache::SourcesOf(FcConfig* config) {
    std::vector<std::string> sources;
    // Takes over the list and frees it at the end. Each item is copied into a string before the
    // next is asked for.
    const auto addList = [&sources](FcStrList* list, bool withFolders) {
        if (!list) return;
        while (FcChar8* item = FcStrListNext(list)) {
            const std::string path(reinterpret_cast<const char*>(item));
            sources.push_back(path);
            // A configuration file added to or taken from a folder changes the folder.
            if (withFolders) sources.push_back(std::filesystem::path(path).parent_path().string());
        }
        FcStrListDone(list);
    };
    // Without a configuration the result still holds the user's own places.
    if (config) {
        addList(FcConfigGetConfigFiles(config), true);
        addList(FcConfigGetFontDirs(config), false);
    }
    // Where a user's own configuration and fonts would go, present or not yet.
    const std::string configHome = Folder("XDG_CONFIG_HOME", "/.config");
    const std::string dataHome = Folder("XDG_DATA_HOME", "/.local/share");
    if (!configHome.empty()) {
        // Paths that do not exist are listed on purpose: they are stamped as absent, so creating
        // one later makes the cache stale.
        for (const char* tail : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
            sources.push_back(configHome + tail);
    }
    if (!dataHome.empty()) sources.push_back(dataHome + "/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        for (const char* tail : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"})
            sources.push_back(std::string(home) + tail);
    }
    // Sorting puts equal paths side by side, which unique needs. Repeats are common, since two
    // configuration files in one folder each add that folder.
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    return sources;
}

}  // namespace platform
