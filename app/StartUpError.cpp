/*
 * Finds how far a code address lies from the load address of the module that holds it, by asking
 * the platform's loader; a null address, or one the loader cannot place, comes back as it was.
 */
#include "app/StartUpError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace app {

#ifdef _WIN32
std::uintptr_t ModuleOffset(const void* codeAddress) {
    const auto address = reinterpret_cast<std::uintptr_t>(codeAddress);
    HMODULE module = nullptr;
    if (codeAddress == nullptr ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(codeAddress), &module))
        return address;
    // An HMODULE is the module's load address: 0x401234 in a module loaded at 0x400000 gives
    // 0x1234.
    return address - reinterpret_cast<std::uintptr_t>(module);
}
#else
std::uintptr_t ModuleOffset(const void* codeAddress) {
    Dl_info info{};
    const auto address = reinterpret_cast<std::uintptr_t>(codeAddress);
    if (codeAddress == nullptr || dladdr(codeAddress, &info) == 0 || info.dli_fbase == nullptr) return address;
    return address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}
#endif

}  // namespace app
