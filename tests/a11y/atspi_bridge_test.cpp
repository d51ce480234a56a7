// The bridge on a real bus: a private dbus-daemon, the system's libdbus-1,
// and the test in the registry's place.  The bridge joins the bus, asks to
// be embedded, and then answers calls that go through the daemon, while the
// test's thread turns the application's loop as the program's would.

#include "atspi/Bridge.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "atspi/BusConnection.h"
#include "platform/Button.h"
#include "platform/DisplayControl.h"
#include "support/AppFixture.h"

extern char** environ;

using namespace atspi;
using namespace std::chrono_literals;
using testsupport::AppFixture;

namespace {

constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// A dbus-daemon of the test's own, listening in a folder of its own.
class PrivateBus {
public:
    PrivateBus() {
        char folder[] = "/tmp/atspi-bridge-test-XXXXXX";
        if (!mkdtemp(folder)) return;
        folder_ = folder;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        const std::string listen = "--address=unix:dir=" + folder_;
        const std::string print = "--print-address=" + std::to_string(out[1]);
        const char* argv[] = {"dbus-daemon",  "--session",   "--nofork", "--nopidfile",
                              listen.c_str(), print.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end stays open in the daemon under the number it was told.
        posix_spawn_file_actions_adddup2(&actions, out[1], out[1]);
        if (posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char buffer[512];
        ssize_t n = 0;
        while (pid_ > 0 && n < ssize_t(sizeof buffer)) {
            const ssize_t got = read(out[0], buffer + n, sizeof buffer - std::size_t(n));
            if (got <= 0) break;
            n += got;
            if (buffer[n - 1] == '\n') break;
        }
        close(out[0]);
        if (n > 1) address_.assign(buffer, std::size_t(n - 1));
    }
    ~PrivateBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    const std::string& Address() const { return address_; }

private:
    std::string folder_;
    std::string address_;
    pid_t pid_ = -1;
};

struct BridgeOnABus : AppFixture {
    PrivateBus bus;
    const DBusLibrary* lib = nullptr;
    std::unique_ptr<BusConnection> registry;
    std::unique_ptr<Bridge> bridge;
    std::string error;

    void SetUp() override {
        if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon to run";
        lib = DBusLibrary::Load(error);
        ASSERT_NE(lib, nullptr) << error;
        registry = BusConnection::OpenAddress(*lib, bus.Address(), error);
        ASSERT_NE(registry, nullptr) << error;
        const auto owned =
            registry->Call(BusMessage::Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "RequestName", {Value::String(kRegistry), Value::UInt32(0)}),
                           3000, error);
        ASSERT_TRUE(owned && owned->args.size() == 1 && owned->args[0].Int() == 1) << "not the registry: " << error;
        MakeForm(testsupport::FourButtonLayout("Window")).Show();
        Run();
    }

    // `work` on a thread of its own while this one turns the loop, as the
    // bridge needs for every answer.
    template <class Work>
    auto WhileTurning(Work work) {
        auto done = std::async(std::launch::async, std::move(work));
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (done.wait_for(5ms) != std::future_status::ready && std::chrono::steady_clock::now() < end) AppRig::Run();
        EXPECT_EQ(done.wait_for(0s), std::future_status::ready) << "no answer in time";
        return done.get();
    }

    // Starts the bridge and answers its Embed as the registry does; the call it made.
    BusMessage Embedded() {
        bridge =
            std::make_unique<Bridge>(app, "tester", ToolkitInfo{"kit", "1.2"}, BusLocations{bus.Address(), ""}, [] {});
        BusMessage embed = WhileTurning([this] {
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < end) {
                registry->Pump();
                while (auto m = registry->Take()) {
                    if (m->kind != BusMessage::Kind::MethodCall || m->member != "Embed") continue;
                    registry->Send(BusMessage::ReplyTo(*m, {Reference(registry->UniqueName(), kRootPath)}));
                    registry->Pump();
                    return *m;
                }
                std::this_thread::sleep_for(5ms);
            }
            return BusMessage{};
        });
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!bridge->Serving() && std::chrono::steady_clock::now() < end) {
            AppRig::Run();
            std::this_thread::sleep_for(5ms);
        }
        return embed;
    }

    // A call to the bridge's objects through the daemon: the reply, or the
    // error's name in `error`.
    std::optional<BusMessage> Ask(const std::string& to, std::string path, std::string interface, std::string member,
                                  std::vector<Value> args = {}) {
        error.clear();
        BusMessage call =
            BusMessage::Call(to, std::move(path), std::move(interface), std::move(member), std::move(args));
        return WhileTurning([&] { return registry->Call(call, 3000, error); });
    }
    // The object's Name property: nullopt with the error in `error`.
    std::optional<std::string> NameOf(const std::string& to, const std::string& path) {
        const auto reply = Ask(to, path, "org.freedesktop.DBus.Properties", "Get",
                               {Value::String(kAccessible), Value::String("Name")});
        if (!reply) return std::nullopt;
        return reply->args.at(0).Items().at(0).Str();
    }
};

TEST_F(BridgeOnABus, RegistersAndAnswersThroughTheDaemon) {
    const BusMessage embed = Embedded();
    ASSERT_EQ(embed.member, "Embed") << "the bridge never asked to be embedded";
    EXPECT_EQ(embed.path, kRootPath);
    EXPECT_EQ(embed.interface, "org.a11y.atspi.Socket");
    ASSERT_EQ(embed.args.size(), 1u);
    ASSERT_EQ(embed.args[0].SignatureText(), "(so)");
    const std::string peer = embed.args[0].Items()[0].Str();
    EXPECT_EQ(peer, embed.sender) << "the bridge offers its own root";
    EXPECT_EQ(embed.args[0].Items()[1].Str(), kRootPath);
    ASSERT_TRUE(bridge->Serving());

    EXPECT_EQ(NameOf(peer, std::string(kRootPath)), "tester") << error;
    const auto children = Ask(peer, std::string(kRootPath), kAccessible, "GetChildren");
    ASSERT_TRUE(children) << error;
    ASSERT_EQ(children->signature, "a(so)");
    ASSERT_EQ(children->args[0].Items().size(), 1u);
    const std::string window = children->args[0].Items()[0].Items()[1].Str();
    EXPECT_EQ(NameOf(peer, window), "Window") << error;
    const auto parent = Ask(peer, std::string(kRootPath), "org.freedesktop.DBus.Properties", "Get",
                            {Value::String(kAccessible), Value::String("Parent")});
    ASSERT_TRUE(parent) << error;
    EXPECT_EQ(parent->args[0].Items()[0].Items()[0].Str(), registry->UniqueName()) << "the registry's desktop";

    struct Case {
        std::string path, interface, member, error;
    };
    for (const Case& c : std::vector<Case>{
             {"/org/a11y/atspi/accessible/9999", kAccessible, "GetRole", "org.freedesktop.DBus.Error.UnknownObject"},
             {std::string(kRootPath), "org.example.Nothing", "GetRole", "org.freedesktop.DBus.Error.UnknownInterface"},
             {std::string(kRootPath), kAccessible, "Explode", "org.freedesktop.DBus.Error.UnknownMethod"},
         }) {
        EXPECT_FALSE(Ask(peer, c.path, c.interface, c.member)) << c.path << " " << c.member;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(BridgeOnABus, ADestroyedControlAnswersUnknownObject) {
    const BusMessage embed = Embedded();
    ASSERT_TRUE(bridge->Serving());
    const std::string peer = embed.sender;
    const auto children = Ask(peer, std::string(kRootPath), kAccessible, "GetChildren");
    ASSERT_TRUE(children) << error;
    const std::string window = children->args[0].Items()[0].Items()[1].Str();
    const auto controls = Ask(peer, window, kAccessible, "GetChildren");
    ASSERT_TRUE(controls && !controls->args[0].Items().empty()) << error;
    const std::string button = controls->args[0].Items()[0].Items()[1].Str();
    ASSERT_TRUE(NameOf(peer, button)) << error;

    app.Forms().front()->Destroy();
    Run();
    for (const std::string& gone : {button, window}) {
        EXPECT_FALSE(NameOf(peer, gone)) << gone;
        EXPECT_NE(error.find("org.freedesktop.DBus.Error.UnknownObject"), std::string::npos) << error;
        EXPECT_FALSE(Ask(peer, gone, "org.a11y.atspi.Action", "DoAction", {Value::Int32(0)})) << gone;
        EXPECT_NE(error.find("org.freedesktop.DBus.Error.UnknownObject"), std::string::npos) << error;
    }
}

TEST_F(BridgeOnABus, ADisplaysNewValueIsToldAsTheFocusedControlsDescriptionAndBack) {
    ASSERT_TRUE(registry->AddMatch("type='signal',interface='org.a11y.atspi.Event.Object'", error)) << error;
    Embedded();
    ASSERT_TRUE(bridge->Serving());
    auto* display = dynamic_cast<platform::DisplayControl*>(app.Forms().front()->FindControl("Display"));
    ASSERT_NE(display, nullptr);
    display->SetText("15");
    Run();
    std::vector<BusMessage> told = WhileTurning([this] {
        std::vector<BusMessage> descriptions;
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (descriptions.size() < 2 && std::chrono::steady_clock::now() < end) {
            registry->Pump();
            while (auto m = registry->Take())
                if (m->member == "PropertyChange" && m->args.at(0).Str() == "accessible-description")
                    descriptions.push_back(std::move(*m));
            std::this_thread::sleep_for(5ms);
        }
        return descriptions;
    });
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].path, told[1].path);
    EXPECT_EQ(told[0].args.at(3).Items().at(0).Str(), "15");
    EXPECT_EQ(told[1].args.at(3).Items().at(0).Str(), "") << "the description is back as it was";
    // From the control with the focus.
    const auto states = Ask(told[0].sender, told[0].path, kAccessible, "GetState");
    ASSERT_TRUE(states) << error;
    EXPECT_TRUE(states->args[0].Items()[0].Int() & (1 << 12)) << "focused";
    const auto role = Ask(told[0].sender, told[0].path, kAccessible, "GetRole");
    ASSERT_TRUE(role) << error;
    EXPECT_EQ(role->args[0].Int(), 43) << "a push button";
}

}  // namespace
