/*
 * Turns a code address into its offset from the load base of the module holding it.
 */
#include "app/StartUpError.h"

#include <dlfcn.h>

namespace app {

std::uintptr_t ModuleOffset(const void* codeAddress) {
    Dl_info info{};
    const auto address = reinterpret_cast<std::uintptr_t>(codeAddress);
    // An unresolved address comes back unchanged.
    if (codeAddress == nullptr || dladdr(codeAddress, &info) == 0 || info.dli_fbase == nullptr) return address;
    return address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

}  // namespace app
