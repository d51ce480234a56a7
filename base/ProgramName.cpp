/*
 * Cuts the start-up path down by hand on Windows; elsewhere copies the short name the C library
 * keeps ready.
 */
#include "base/ProgramName.h"

#include <cerrno>  // program_invocation_short_name
#include <cstdlib>
#include <string_view>

#include "base/CaseBlind.h"

namespace base {

std::string ProgramName() {
#ifdef _WIN32
    std::string_view name = __argc > 0 && __argv != nullptr && __argv[0] != nullptr ? __argv[0] : "";
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name = name.substr(slash + 1);
    constexpr std::string_view kExe = ".exe";
    // Strictly longer, so a file called just ".exe" keeps its name; "calc.exe" is cut from 8
    // characters to 4.
    if (name.size() > kExe.size() && SameNameNoCase(name.substr(name.size() - kExe.size()), kExe))
        name = name.substr(0, name.size() - kExe.size());
    return std::string(name);
#else
    return program_invocation_short_name;
#endif
}

}  // namespace base
