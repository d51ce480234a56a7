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

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "atspi/BusConnection.h"
#include "platform/forms/Button.h"
#include "platform/forms/DisplayControl.h"
#include "support/AppFixture.h"

// POSIX leaves this declaration to the program. The daemon is started with the test's own
// environment.
extern char** environ;

using namespace atspi;
using namespace std::chrono_literals;
using testsupport::AppFixture;

namespace {

// The test takes this name on its private bus, so what the bridge sends to the registry arrives at
// the test.
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// A dbus-daemon of the test's own, listening in a folder of its own.  When
// it cannot be had, Failure() says at which step and why.
class PrivateBus {
public:
    // Does not throw or fail the test. At each step that goes wrong the address stays empty and
    // the failure text is set, which SetUp turns into a skip; the destructor copes with whichever
    // steps were reached.
    PrivateBus() {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's in place.
        char folder[] = "/tmp/atspi-bridge-test-XXXXXX";
        if (!mkdtemp(folder)) {
            failure_ = std::string("cannot make a folder for the bus: ") + std::strerror(errno);
            return;
        }
        folder_ = folder;
        int out[2];
        // Both ends close on exec, so the daemon does not inherit the read end. The write end
        // alone is let through, by the dup2 onto its own number below.
        if (pipe2(out, O_CLOEXEC) != 0) {
            failure_ = std::string("cannot make a pipe for the bus's address: ") + std::strerror(errno);
            return;
        }
        // With `dir=` the daemon chooses the socket's name in the folder itself, so the address to
        // connect to is known only once it prints it.
        const std::string listen = "--address=unix:dir=" + folder_;
        const std::string print = "--print-address=" + std::to_string(out[1]);
        const std::string log = folder_ + "/daemon.log";
        // --nofork keeps the daemon in the process that was spawned: pid_ would otherwise name a
        // parent that has already ended, and the destructor could not stop the daemon.
        const char* argv[] = {"dbus-daemon",  "--session",   "--nofork", "--nopidfile",
                              listen.c_str(), print.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end stays open in the daemon under the number it was told.
        posix_spawn_file_actions_adddup2(&actions, out[1], out[1]);
        // The daemon's complaints go to a file, from which the first line is read back when it
        // gives no address.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // posix_spawnp returns the error number instead of setting errno. After a failure pid_ may
        // hold anything, so it is put back to -1, which keeps the read loop and the destructor
        // away from a process that is not ours.
        if (const int err = posix_spawnp(&pid_, "dbus-daemon", &actions, nullptr, const_cast<char**>(argv), environ)) {
            pid_ = -1;
            failure_ = err == ENOENT ? "no dbus-daemon on the PATH"
                                     : std::string("cannot start dbus-daemon: ") + std::strerror(err);
        }
        posix_spawn_file_actions_destroy(&actions);
        // Must come before the reading: while the test itself holds a write end, a daemon that
        // dies without a word would never bring the end of the pipe, and read would wait for ever.
        close(out[1]);
        char buffer[512];
        ssize_t n = 0;
        // The address may arrive in pieces, so the reading goes on until a newline, the end of the
        // pipe, an error or a full buffer. When no daemon was started the loop is not entered.
        while (pid_ > 0 && n < ssize_t(sizeof buffer)) {
            const ssize_t got = read(out[0], buffer + n, sizeof buffer - std::size_t(n));
            if (got <= 0) break;
            n += got;
            if (buffer[n - 1] == '\n') break;
        }
        close(out[0]);
        // A lone newline is no address, hence more than one byte. The length n - 1 leaves out the
        // newline that ended the reading: 13 bytes of "unix:path=/a" and its newline give 12
        // characters.
        if (n > 1) {
            address_.assign(buffer, std::size_t(n - 1));
        } else if (pid_ > 0) {
            int status = 0;
            // WNOHANG, because a daemon that closed the pipe may still be running and a plain wait
            // would hang. Once it is reaped its number can be given to another process, so pid_ is
            // reset and the destructor sends it no signal.
            const bool ended = waitpid(pid_, &status, WNOHANG) == pid_;
            if (ended) pid_ = -1;
            std::ifstream said(log);
            std::string first;
            std::getline(said, first);
            failure_ = std::string("dbus-daemon ") + (ended ? "ended" : "closed its address pipe") +
                       " without giving an address" + (first.empty() ? "" : ": " + first);
        }
    }
    // The daemon is waited for before the folder goes, since its socket and log are in there, and
    // so that no zombie is left behind.
    ~PrivateBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    const std::string& Address() const { return address_; }
    const std::string& Failure() const { return failure_; }

private:
    std::string folder_;
    std::string address_;
    std::string failure_;
    // Above 0 only while there is a process to stop and reap.
    pid_t pid_ = -1;
};

// The order of the members matters: they are destroyed from the last to the first, so the bridge
// goes before the registry's connection, and both before the daemon they talk through. The
// application, in the base, outlives them all.
struct BridgeOnABus : AppFixture {
    PrivateBus bus;
    const DBusLibrary* lib = nullptr;
    std::unique_ptr<BusConnection> registry;
    std::unique_ptr<Bridge> bridge;
    std::string error;

    void SetUp() override {
        // A machine without a dbus-daemon skips these tests. From here on the bus exists, and
        // whatever fails is a failure.
        if (bus.Address().empty()) GTEST_SKIP() << "no private bus: " << bus.Failure();
        lib = DBusLibrary::Load(error);
        ASSERT_NE(lib, nullptr) << error;
        registry = BusConnection::OpenAddress(*lib, bus.Address(), error);
        ASSERT_NE(registry, nullptr) << error;
        registry->ReadArrays(1 << 20);
        const auto owned =
            registry->Call(BusMessage::Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                            "RequestName", {Value::String(kRegistry), Value::UInt32(0)}),
                           3000, error);
        // The bus answers RequestName with 1 when the caller became the name's primary owner. With
        // another answer the bridge's calls would not reach this connection.
        ASSERT_TRUE(owned && owned->args.size() == 1 && owned->args[0].Int() == 1) << "not the registry: " << error;
        MakeForm(testsupport::FourButtonLayout("Window")).Show();
        Run();
    }

    // `work` on a thread of its own while this one turns the loop, as the
    // bridge needs for every answer.
    template <class Work>
    auto WhileTurning(Work work) {
        auto done = std::async(std::launch::async, std::move(work));
        // Longer than the limits inside the work, of 5 seconds at most, so that work normally
        // gives up by itself first. The expectation below is not fatal, and get() still waits for
        // the work to end.
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (done.wait_for(5ms) != std::future_status::ready && std::chrono::steady_clock::now() < end) AppRig::Run();
        EXPECT_EQ(done.wait_for(0s), std::future_status::ready) << "no answer in time";
        return done.get();
    }

    // Starts the bridge and answers its Embed as the registry does; the call it made.
    BusMessage Embedded() {
        bridge =
            std::make_unique<Bridge>(app, "tester", ToolkitInfo{"kit", "1.2"}, BusLocations{bus.Address(), ""}, [] {});
        return EmbedAnswered();
    }
    // Answers the bridge's next Embed; the call.
    BusMessage EmbedAnswered() {
        // The registry's side has to run on another thread, because this one turns the
        // application's loop meanwhile. Messages other than the Embed call are taken and dropped.
        BusMessage embed = WhileTurning([this] {
            const auto end = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < end) {
                registry->Pump();
                while (auto m = registry->Take()) {
                    if (m->kind != BusMessage::Kind::MethodCall || m->member != "Embed") continue;
                    // The reference in the reply, the registry's unique name with the root path,
                    // is what the bridge later gives as its root's parent.
                    registry->Send(BusMessage::ReplyTo(*m, {Reference(registry->UniqueName(), kRootPath)}));
                    // Nothing pumps this connection during the wait below, so the reply has to
                    // leave before the return.
                    registry->Pump();
                    return *m;
                }
                std::this_thread::sleep_for(5ms);
            }
            // No call came in time. The empty message has no member "Embed", which is how a test
            // sees it.
            return BusMessage{};
        });
        // The reply has been sent but the bridge still has to take it in, which may need turns of
        // the loop. The wait can run out without success, so tests check Serving() themselves.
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
        // Emptied first, so that text left by an earlier call is not taken for the outcome of this
        // one.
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
        // Properties.Get wraps its result in a variant, whose single item is the value; hence one
        // Items() more than for a plain argument.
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
    // Three steps into a(so): the array, its first pair, and the second field of the pair, which
    // is the object path. The first field is the bus name.
    const std::string window = children->args[0].Items()[0].Items()[1].Str();
    EXPECT_EQ(NameOf(peer, window), "Window") << error;
    const auto parent = Ask(peer, std::string(kRootPath), "org.freedesktop.DBus.Properties", "Get",
                            {Value::String(kAccessible), Value::String("Parent")});
    ASSERT_TRUE(parent) << error;
    // The variant holds a pair (so), and the pair's first field is the bus name.
    EXPECT_EQ(parent->args[0].Items()[0].Items()[0].Str(), registry->UniqueName()) << "the registry's desktop";

    struct Case {
        std::string path, interface, member, error;
    };
    // One case for each level at which a call can miss: no such object, an object without that
    // interface, an interface without that method. Everything before the missing level is valid,
    // so each error can only come from its own check.
    for (const Case& c : std::vector<Case>{
             {"/org/a11y/atspi/accessible/9999", kAccessible, "GetRole", "org.freedesktop.DBus.Error.UnknownObject"},
             {std::string(kRootPath), "org.example.Nothing", "GetRole", "org.freedesktop.DBus.Error.UnknownInterface"},
             {std::string(kRootPath), kAccessible, "Explode", "org.freedesktop.DBus.Error.UnknownMethod"},
         }) {
        EXPECT_FALSE(Ask(peer, c.path, c.interface, c.member)) << c.path << " " << c.member;
        // Searched for and not compared, as the text may hold more than the error's name.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Arguments cost what their reading costs, up to 80 times their size on the
// wire: those no method here takes (arrays, more values than any call has)
// are refused unread, and a message longer than any call is refused by
// libdbus before it is read at all, which costs the bridge its connection
// and nothing else: it joins again.
TEST_F(BridgeOnABus, ArgumentsNoMethodTakesAreRefusedUnreadAndATooLongMessageCostsOnlyTheConnection) {
    const BusMessage embed = Embedded();
    ASSERT_TRUE(bridge->Serving());
    const std::string peer = embed.sender;
    const std::string root(kRootPath);
    // One value above the limit, so the smallest count that must be refused.
    std::vector<Value> many(BusConnection::kMaxValues + 1, Value::Int32(1));
    for (const Value& arguments : {Value::Array("y", std::vector<Value>(100000, Value::Integer(Value::Type::Byte, 7))),
                                   Value::Struct(std::move(many))}) {
        // Answered by the bus thread alone: the loop is not turning.
        error.clear();
        EXPECT_FALSE(registry->Call(BusMessage::Call(peer, root, kAccessible, "GetChildren", {arguments}), 3000, error))
            << arguments.SignatureText();
        EXPECT_NE(error.find("org.freedesktop.DBus.Error.InvalidArgs"), std::string::npos) << error;
    }
    // The same peer still answers, so the two refusals did not cost the bridge its connection.
    EXPECT_EQ(NameOf(peer, root), "tester") << error;

    // The text alone is one byte over the limit, whatever the header adds.
    const std::string tooLong(std::size_t(BusConnection::kMaxMessageBytes) + 1, 'x');
    EXPECT_FALSE(Ask(peer, root, kAccessible, "GetChildren", {Value::String(tooLong)}));
    // Not Embedded(), which would make a new bridge: the existing one has to come back by itself.
    const BusMessage again = EmbedAnswered();
    ASSERT_EQ(again.member, "Embed") << "the bridge did not join again";
    // A bus does not give a unique name out twice, so a different sender proves a different
    // connection.
    EXPECT_NE(again.sender, peer) << "a new connection";
    EXPECT_TRUE(bridge->Serving());
    EXPECT_EQ(NameOf(again.sender, root), "tester") << error;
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
    // Shows that the path worked before the form was destroyed; otherwise the failures below could
    // come from a wrong path.
    ASSERT_TRUE(NameOf(peer, button)) << error;

    app.Forms().front()->Destroy();
    Run();
    // The control has to go along with its window. DoAction too must fail with an error, not
    // answer that the action was refused.
    for (const std::string& gone : {button, window}) {
        EXPECT_FALSE(NameOf(peer, gone)) << gone;
        EXPECT_NE(error.find("org.freedesktop.DBus.Error.UnknownObject"), std::string::npos) << error;
        EXPECT_FALSE(Ask(peer, gone, "org.a11y.atspi.Action", "DoAction", {Value::Int32(0)})) << gone;
        EXPECT_NE(error.find("org.freedesktop.DBus.Error.UnknownObject"), std::string::npos) << error;
    }
}

TEST_F(BridgeOnABus, ADisplaysNewValueIsToldAsTheFocusedControlsDescriptionAndBack) {
    // A bus passes broadcast signals only to connections that asked for them, so the match is set
    // before the bridge starts.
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
        // Stops at the second description or after 3 seconds. Other signals, such as those for the
        // display's text, are passed over.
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
    // Both must come from one object, or the second would not take back the first.
    EXPECT_EQ(told[0].path, told[1].path);
    // The fourth argument is a variant with the description's new value: first the display's text,
    // then the empty one.
    EXPECT_EQ(told[0].args.at(3).Items().at(0).Str(), "15");
    EXPECT_EQ(told[1].args.at(3).Items().at(0).Str(), "") << "the description is back as it was";
    // From the control with the focus.
    const auto states = Ask(told[0].sender, told[0].path, kAccessible, "GetState");
    ASSERT_TRUE(states) << error;
    // The states come as 32-bit words of flags, and the first word holds numbers 0 to 31. Focused
    // is number 12, so its mask is 1 << 12 = 4096.
    EXPECT_TRUE(states->args[0].Items()[0].Int() & (1 << 12)) << "focused";
    const auto role = Ask(told[0].sender, told[0].path, kAccessible, "GetRole");
    ASSERT_TRUE(role) << error;
    EXPECT_EQ(role->args[0].Int(), 43) << "a push button";
}

}  // namespace

namespace {

// The registry's device event controller, as the test plays it on a thread
// of its own: each key call answered as `how` says, a few milliseconds late
// so that the keys typed behind it wait.
struct KeyRegistry {
    // Consumes answers true, so the key is kept from the program; Passes answers false. Hangs
    // keeps the call for Wake, and Malformed sends a string where a boolean belongs.
    enum class How { Consumes, Passes, Hangs, Malformed };
    // Borrowed from the fixture, and used by the thread until the destructor has joined it, so it
    // must outlive this object.
    BusConnection& bus;
    // Set by the test while the thread runs, hence atomic, as is `stop`. The two vectors are
    // shared as well and are guarded by `mutex`.
    std::atomic<How> how{How::Passes};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<BusMessage> calls;
    std::vector<BusMessage> unanswered;
    std::thread thread;

    explicit KeyRegistry(BusConnection& b) : bus(b) {
        thread = std::thread([this] {
            while (!stop) {
                bus.Pump();
                while (auto m = bus.Take()) {
                    if (m->kind != BusMessage::Kind::MethodCall || m->member != "NotifyListenersSync") continue;
                    std::this_thread::sleep_for(5ms);
                    std::lock_guard lock(mutex);
                    // Recorded before it is answered: by the time a key reaches the form because
                    // of an answer, its call has been counted.
                    calls.push_back(*m);
                    switch (how.load()) {
                        case How::Consumes: bus.Send(BusMessage::ReplyTo(*m, {Value::Bool(true)})); break;
                        case How::Passes: bus.Send(BusMessage::ReplyTo(*m, {Value::Bool(false)})); break;
                        case How::Hangs: unanswered.push_back(*m); break;
                        case How::Malformed: bus.Send(BusMessage::ReplyTo(*m, {Value::String("yes")})); break;
                    }
                }
                bus.Pump();
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    // The thread must be joined here: destroying a joinable std::thread ends the program.
    ~KeyRegistry() {
        stop = true;
        thread.join();
    }
    std::size_t Calls() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
    // Answers the calls it let hang, as a registry that wakes up.
    void Wake() {
        // The thread reads `how` under the same lock, so each call is either in `unanswered`
        // already and answered here, or sees Passes afterwards. None can fall between and stay
        // without an answer.
        std::lock_guard lock(mutex);
        for (const BusMessage& m : unanswered) bus.Send(BusMessage::ReplyTo(m, {Value::Bool(false)}));
        unanswered.clear();
        how = How::Passes;
    }
};

struct KeysOnABus : BridgeOnABus {
    // Turns the loop until `done` holds or `limit` passes; how long it took.
    template <class Done>
    std::chrono::milliseconds TurnUntil(Done done, std::chrono::milliseconds limit = 3000ms) {
        const auto start = std::chrono::steady_clock::now();
        // The condition is tested before the first turn, so one that already holds costs none.
        // Running out of time is no failure here: callers check the result or the time returned.
        while (!done() && std::chrono::steady_clock::now() - start < limit) {
            AppRig::Run();
            std::this_thread::sleep_for(1ms);
        }
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
};

TEST_F(KeysOnABus, EachKeyGoesToTheRegistryFirstAndWhatAListenerKeepsNeverArrives) {
    Embedded();
    ASSERT_TRUE(bridge->Serving());
    Run();
    TakeLog();
    KeyRegistry keys(*registry);
    struct Case {
        KeyRegistry::How how;
        std::vector<std::string> log;
    };
    // The log gives the focused control and the character's code: x, y and z are 120, 121 and 122.
    // A malformed answer must count as "not kept", or a faulty registry would swallow the typing.
    for (const Case& c : std::vector<Case>{
             {KeyRegistry::How::Passes, {"key Alpha 120", "key Alpha 121", "key Alpha 122"}},
             {KeyRegistry::How::Consumes, {}},
             {KeyRegistry::How::Malformed, {"key Alpha 120", "key Alpha 121", "key Alpha 122"}},
         }) {
        keys.how = c.how;
        const std::size_t before = keys.Calls();
        for (const char ch : {'x', 'y', 'z'}) host.TypeChar(ch);
        // Three keys, each asked about once when pressed and once when released, make 6 calls. The
        // log may be shorter than expected at first, so both conditions are waited for.
        TurnUntil([&] { return keys.Calls() == before + 6 && log.size() >= c.log.size(); });
        // Time for something too many to show itself. In the Consumes case the expected log is
        // empty, so the wait above cannot notice a key that arrives wrongly.
        TurnUntil([] { return false; }, 50ms);
        EXPECT_EQ(TakeLog(), c.log) << "case " << int(c.how);
        EXPECT_EQ(keys.Calls(), before + 6) << "each key-down and key-up asked about, once";
    }
    // The registry's thread is still running and could add to `calls` while it is read.
    std::lock_guard lock(keys.mutex);
    const BusMessage& down = keys.calls.at(0);
    EXPECT_EQ(down.destination, "org.a11y.atspi.Registry");
    EXPECT_EQ(down.path, "/org/a11y/atspi/registry/deviceeventcontroller");
    EXPECT_EQ(down.interface, "org.a11y.atspi.DeviceEventController");
    // Seven fields, numbered 0 to 6: the kind of event at 0, the keysym at 1, the text at 5 and
    // whether it is a text at 6.
    ASSERT_EQ(down.signature, "(uiiiisb)") << "what the registry reads";
    const std::vector<Value>& event = down.args[0].Items();
    EXPECT_EQ(event[0].Int(), 0) << "pressed";
    EXPECT_EQ(event[1].Int(), 'x') << "its keysym";
    EXPECT_EQ(event[5].Str(), "x");
    EXPECT_EQ(event[6].Int(), 1) << "a text";
    // The second call belongs to the same key, x: its release is asked about before the next key
    // is. A release carries no text.
    const std::vector<Value>& up = keys.calls.at(1).args[0].Items();
    EXPECT_EQ(up[0].Int(), 1) << "released";
    EXPECT_EQ(up[5].Str(), "");
}

TEST_F(KeysOnABus, ARegistryThatHangsHoldsOneKeyForTheLimitAndTheNextOnesNotAtAll) {
    Embedded();
    ASSERT_TRUE(bridge->Serving());
    Run();
    TakeLog();
    KeyRegistry keys(*registry);
    keys.how = KeyRegistry::How::Hangs;
    host.TypeChar('x');
    const auto first = TurnUntil([&] { return log.size() >= 1; });
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 120"}));
    // The clock starts inside TurnUntil, after the key was typed, so the measured time may fall a
    // little short of the limit; 10 ms allow for that.
    EXPECT_GE(first, BusWorker::kKeyAnswerLimit - 10ms) << "it went on before the limit";
    EXPECT_LT(first, BusWorker::kKeyAnswerLimit + 1000ms);

    for (const char ch : {'y', 'z'}) host.TypeChar(ch);
    const auto next = TurnUntil([&] { return log.size() >= 2; });
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 121", "key Alpha 122"}));
    // Half the limit tells the two behaviours apart: had y waited its turn like x, at least one
    // whole limit would have passed.
    EXPECT_LT(next, BusWorker::kKeyAnswerLimit / 2) << "the next keys waited for a registry that hangs";
    // The one call is for pressing x. Neither its release nor y and z were asked about, since that
    // call is still unanswered.
    EXPECT_EQ(keys.Calls(), 1u) << "asked again before it answered";

    // Once it answers, keys are asked about again.
    keys.Wake();
    // The late answer has to travel to the bridge first; a key typed before it arrives would not
    // be asked about.
    TurnUntil([] { return false; }, 100ms);
    host.TypeChar('w');
    // One call from before, and the press and release of w, make 3. The character w is 119.
    TurnUntil([&] { return log.size() >= 1 && keys.Calls() >= 3; });
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 119"}));
    EXPECT_EQ(keys.Calls(), 3u);
}

}  // namespace
