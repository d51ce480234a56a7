#include "platform/fonts/FontLocator.h"

#include <array>
#include <memory>

#include "base/CaseBlind.h"

namespace platform {

namespace {

struct TableEntry {
    std::string_view layoutFamily;
    std::string_view family;
    int regularWeight;
    int boldWeight;
    int widthPercent;
};

// "Arial Black" is a single very heavy face, so a bold request changes nothing.
// "MS Sans Serif" is a narrow face: in DejaVu Sans Bold "Demo Calculator 1"
// is wider than its 137-pixel button, in the condensed cut it fits, with the
// same cell height.  DSEG7's digits are 0.83 em wide, where the displays were laid out for ten
// characters of a narrow face (132 pixels for 24-pixel text): at full width
// only six digits would show, so its glyphs are drawn at 64 % of their width,
// which leaves the cell height, and so the layouts' scaling, as it is.
constexpr std::array kTable{
    TableEntry{"Arial Black", "Open Sans", FC_WEIGHT_EXTRABOLD, FC_WEIGHT_EXTRABOLD, 100},
    TableEntry{"MS Sans Serif", "DejaVu Sans Condensed", FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD, 100},
    TableEntry{"Digital", "DSEG7 Classic", FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD, 64},
};

std::string WeightName(int weight) {
    if (weight >= FC_WEIGHT_BLACK) return " Black";
    if (weight >= FC_WEIGHT_EXTRABOLD) return " ExtraBold";
    if (weight >= FC_WEIGHT_BOLD) return " Bold";
    if (weight >= FC_WEIGHT_DEMIBOLD) return " SemiBold";
    return "";
}

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const char* StringOf(FcPattern* p, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, n, &value) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(value);
}

bool HasFamily(FcPattern* p, std::string_view family) {
    for (int n = 0;; ++n) {
        const char* name = StringOf(p, FC_FAMILY, n);
        if (!name) return false;
        if (base::SameNameNoCase(name, family)) return true;
    }
}

}  // namespace

FontSubstitute SubstituteFor(const FontRequest& request) {
    for (const TableEntry& entry : kTable) {
        if (!base::SameNameNoCase(entry.layoutFamily, request.family)) continue;
        const int weight = request.bold ? entry.boldWeight : entry.regularWeight;
        return {std::string(entry.family), weight, std::string(entry.family) + WeightName(weight), entry.widthPercent};
    }
    const int weight = request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    return {request.family, weight, request.family + WeightName(weight), 100};
}

FontLocation LocateFont(FcConfig* config, const FontRequest& request) {
    const FontSubstitute substitute = SubstituteFor(request);
    FontLocation location;
    location.wanted = substitute.faceName;
    if (!config) return location;

    Pattern pattern(FcPatternCreate());
    if (!pattern) return location;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(substitute.family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, substitute.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match) return location;

    const char* file = StringOf(match.get(), FC_FILE);
    if (!file) return location;
    location.file = file;
    int index = 0;
    if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) location.index = index;

    // fontconfig always answers with something; whether it is the face we
    // asked for shows only in the family and weight it reports back.  For a
    // family without a bold face it reports the bold weight and asks the
    // renderer to embolden the regular one, which we never do.
    int weight = substitute.weight;
    FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
    FcBool emboldened = FcFalse;
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &emboldened);
    if (emboldened) weight = FC_WEIGHT_REGULAR;
    const bool familyFound = HasFamily(match.get(), substitute.family);
    location.exact = familyFound && weight == substitute.weight;
    // The condensing suits the substitute's own glyphs, not a stranger's.
    location.widthPercent = familyFound ? substitute.widthPercent : 100;

    if (const char* fullName = StringOf(match.get(), FC_FULLNAME)) {
        location.found = fullName;
    } else {
        const char* family = StringOf(match.get(), FC_FAMILY);
        location.found = std::string(family ? family : file) + WeightName(weight);
    }
    return location;
}

}  // namespace platform
