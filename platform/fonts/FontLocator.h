#pragma once
// Which font file stands for a face a layout names.  The layouts name faces
// of another desktop; our table maps each to a free face of about the same
// metrics, and fontconfig finds its file by family and weight.

#include <string>
#include <string_view>

#include <fontconfig/fontconfig.h>

#include "platform/gfx/FontEngine.h"

namespace platform {

// The face we look for in place of the one a request names.
struct FontSubstitute {
    std::string family;  // fontconfig family name
    int weight = FC_WEIGHT_REGULAR;
    std::string faceName;    // family and weight as a person would name the face
    int widthPercent = 100;  // glyphs drawn condensed to this share of their design width
};

// Our table first ("Arial Black", "MS Sans Serif", "Digital", compared
// without regard to case); any other family is looked for as it stands.
FontSubstitute SubstituteFor(const FontRequest& request);

struct FontLocation {
    std::string file;        // empty: fontconfig knows no font at all
    int index = 0;           // face index inside the file
    std::string wanted;      // the substitute's face name
    std::string found;       // the face fontconfig gave
    bool exact = false;      // found is the wanted family in the wanted weight
    int widthPercent = 100;  // the substitute's, when its family was found
};

// Never fails for lack of the wanted face: fontconfig's closest match is
// returned with exact = false.
FontLocation LocateFont(FcConfig* config, const FontRequest& request);

}  // namespace platform
