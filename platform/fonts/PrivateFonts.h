#pragma once
// The program's faces, in the folder "fonts" beside the program's file,
// loaded for this process only (AddFontResourceExW with FR_PRIVATE): nothing
// is installed on the system, and nothing is left behind when it ends.

#include <filesystem>
#include <string>

namespace platform {

// Loads every .ttf and .otf of the program's font folder, once a process.
// Returns what went wrong ("" when all loaded, or there is no folder).
std::string LoadProgramFonts();

// <folder of the program's file>/fonts.
std::filesystem::path ProgramFontFolder();

}  // namespace platform
