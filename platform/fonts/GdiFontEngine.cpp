#include "platform/fonts/GdiFontEngine.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/CaseBlind.h"
#include "platform/fonts/GdiFace.h"
#include "platform/fonts/PrivateFonts.h"
#include "platform/windows/WideText.h"

namespace platform {

namespace {

struct TableEntry {
    std::string_view layoutFamily;
    // The names GDI may know the face by, the first found taken: the older
    // name tables give each weight of a family a family name of its own.
    std::initializer_list<std::string_view> faces;
    int regularWeight;
    int boldWeight;
    int widthPercent;
};

// The same faces as on Linux, for the same reasons (platform/fonts/
// FontLocator.cpp): "MS Sans Serif" is a bitmap face on Windows, which
// GetGlyphOutlineW cannot draw, and the other two are not there at all.
const std::array kTable{
    TableEntry{"Arial Black", {"Open Sans ExtraBold", "Open Sans"}, FW_EXTRABOLD, FW_EXTRABOLD, 100},
    TableEntry{"MS Sans Serif", {"DejaVu Sans Condensed"}, FW_NORMAL, FW_BOLD, 100},
    TableEntry{"Digital", {"DSEG7 Classic"}, FW_NORMAL, FW_BOLD, 64},
};

std::string FaceName(HDC dc, HFONT font) {
    const HGDIOBJ old = SelectObject(dc, font);
    wchar_t name[LF_FACESIZE] = {};
    const int n = GetTextFaceW(dc, LF_FACESIZE, name);
    SelectObject(dc, old);
    return n > 0 ? windows::Utf8OfWide(std::wstring_view(name, std::size_t(n - 1))) : std::string();
}

HFONT MakeFont(std::string_view face, int pixelHeight, int weight, int width) {
    LOGFONTW request{};
    // Negative: the character height (em), as the layouts give it, not the cell's.
    request.lfHeight = -pixelHeight;
    request.lfWidth = width;
    request.lfWeight = weight;
    request.lfCharSet = DEFAULT_CHARSET;
    request.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    request.lfQuality = ANTIALIASED_QUALITY;
    const std::wstring name = windows::WideOfUtf8(face).substr(0, LF_FACESIZE - 1);
    std::copy(name.begin(), name.end(), request.lfFaceName);
    return CreateFontIndirectW(&request);
}

// A missing face is worth one line per process, not one per window or size.
void ReportMissingOnce(const std::string& wanted, const std::string& instead) {
    static std::set<std::string> reported;
    if (!reported.insert(wanted).second) return;
    std::fprintf(stderr, "calcform: font \"%s\" is not installed; using \"%s\" instead\n", wanted.c_str(),
                 instead.c_str());
}

class GdiFontEngine final : public FontEngine {
public:
    GdiFontEngine() : dc_(CreateCompatibleDC(nullptr)) {
        if (const std::string problem = LoadProgramFonts(); !problem.empty())
            std::fprintf(stderr, "calcform: %s\n", problem.c_str());
    }
    ~GdiFontEngine() override {
        cache_.clear();
        if (dc_) DeleteDC(dc_);
    }
    GdiFontEngine(const GdiFontEngine&) = delete;
    GdiFontEngine& operator=(const GdiFontEngine&) = delete;

    std::shared_ptr<const FontFace> Open(const FontRequest& request) override {
        for (const auto& [key, face] : cache_)
            if (key == request) return face;
        std::shared_ptr<const FontFace> face = Load(request);
        cache_.emplace_back(request, face);
        return face;
    }

private:
    std::shared_ptr<const FontFace> Load(const FontRequest& request) {
        const TableEntry* entry = nullptr;
        for (const TableEntry& e : kTable)
            if (base::SameNameNoCase(e.layoutFamily, request.family)) entry = &e;
        const int weight =
            entry ? (request.bold ? entry->boldWeight : entry->regularWeight) : (request.bold ? FW_BOLD : FW_NORMAL);
        const std::vector<std::string_view> faces =
            entry ? std::vector<std::string_view>(entry->faces) : std::vector<std::string_view>{request.family};
        HFONT font = nullptr;
        std::string resolved;
        bool found = false;
        for (std::string_view face : faces) {
            if (font) DeleteObject(font);
            font = MakeFont(face, request.pixelHeight, weight, 0);
            resolved = font ? FaceName(dc_, font) : "";
            found = base::SameNameNoCase(resolved, face);
            if (found) break;
        }
        if (!found) ReportMissingOnce(std::string(faces.front()), resolved);
        // A narrower cut of the same face: GDI scales the glyphs' width to the
        // average character width asked for, the height as it was.
        if (font && entry && entry->widthPercent != 100) {
            const HGDIOBJ old = SelectObject(dc_, font);
            TEXTMETRICW metrics{};
            const bool measured = GetTextMetricsW(dc_, &metrics);
            SelectObject(dc_, old);
            if (measured) {
                const int width = std::max(1, MulDiv(metrics.tmAveCharWidth, entry->widthPercent, 100));
                if (HFONT narrow = MakeFont(resolved, request.pixelHeight, weight, width)) {
                    DeleteObject(font);
                    font = narrow;
                }
            }
        }
        return std::make_shared<GdiFace>(dc_, font, resolved, request.pixelHeight);
    }

    HDC dc_;
    std::vector<std::pair<FontRequest, std::shared_ptr<const FontFace>>> cache_;
};

}  // namespace

std::unique_ptr<FontEngine> CreateGdiFontEngine() { return std::make_unique<GdiFontEngine>(); }

}  // namespace platform
