#include "atspi/DBusLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace atspi {

namespace {

struct Loaded {
    DBusLibrary library;
    std::string error;
    bool ok = false;
};

Loaded LoadOnce() {
    Loaded l;
    // The soname of the stable ABI; RTLD_LOCAL keeps its symbols out of the
    // program's namespace.
    void* handle = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = std::string("libdbus-1 not loaded: ") + (why ? why : "unknown reason");
        return l;
    }
#define ATSPI_DBUS_RESOLVE(name)                                                       \
    l.library.name = reinterpret_cast<decltype(l.library.name)>(dlsym(handle, #name)); \
    if (!l.library.name) {                                                             \
        l.error = "libdbus-1 lacks " #name;                                            \
        return l;                                                                      \
    }
    ATSPI_DBUS_FUNCTIONS(ATSPI_DBUS_RESOLVE)
#undef ATSPI_DBUS_RESOLVE
    l.library.dbus_threads_init_default();
    l.ok = true;
    return l;
}

}  // namespace

const DBusLibrary* DBusLibrary::Load(std::string& error) {
    static std::once_flag once;
    static Loaded* loaded = nullptr;
    // Never freed: the library stays mapped for the process's life.
    std::call_once(once, [] { loaded = new Loaded(LoadOnce()); });
    if (!loaded->ok) {
        error = loaded->error;
        return nullptr;
    }
    return &loaded->library;
}

}  // namespace atspi
