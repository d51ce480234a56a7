// SDL asks for the session bus at start-up; where there is none, libdbus is
// told so rather than left to start a daemon.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../support/ScopedEnvironment.h"
#include "../support/TemporaryFolder.h"
#include "platform/host/sdl/NoBusLaunch.h"

using testsupport::ScopedEnvironment;

namespace {

// Checks that KeepFromLaunchingABus sets the bus address to "disabled:" only when there is neither
// an address nor a socket named bus in the runtime folder, and that it returns whether it did so.
// One of two temporary folders gets such a socket, then each case sets both variables, makes the
// call and reads the address back.
TEST(NoBusLaunch, OnlyWhereNoSessionBusCanBeFound) {
    const testsupport::TemporaryFolder folder("no-bus-launch");
    const std::string withBus = (folder.Path() / "with").string();
    const std::string without = (folder.Path() / "without").string();
    std::filesystem::create_directories(withBus);
    std::filesystem::create_directories(without);
    // A socket where a user's bus listens.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (withBus + "/bus").c_str());
    // Binding creates the socket's file, and nothing listens on it: the case with this folder
    // rests on the file being there, not on a connection.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* address;
        const char* runtimeDir;
        // The address expected after the call, null for one still unset; "disabled:" also means
        // the call must return true.
        const char* then;
    };
    // An empty address counts as none, and an address already set is kept even without a runtime
    // folder.
    const Case cases[] = {
        {nullptr, nullptr, "disabled:"},
        {"", without.c_str(), "disabled:"},
        {nullptr, withBus.c_str(), nullptr},
        {"unix:path=/run/user/1000/bus", nullptr, "unix:path=/run/user/1000/bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address ? c.address : "(unset)") + ", " + (c.runtimeDir ? c.runtimeDir : "(unset)"));
        const ScopedEnvironment bus("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        const bool changed = platform::KeepFromLaunchingABus();
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(changed, c.then && std::string(c.then) == "disabled:");
        EXPECT_EQ(now ? std::string(now) : "(unset)", c.then ? c.then : "(unset)");
    }
    ::close(fd);
}

}  // namespace
