#include "atspi/BusWorker.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "atspi/BusConnection.h"
#include "atspi/DBusLibrary.h"
#include "atspi/KeyEvents.h"

namespace atspi {

namespace {

constexpr int kCallTimeoutMs = 3000;
// How soon the bus is joined again after it dropped us.
constexpr int kRejoinMs = 1000;
constexpr const char* kRootPath = "/org/a11y/atspi/accessible/root";

std::string EnvOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The launcher's socket: an entry "bus" or "bus_N" in RUNTIME/at-spi.
bool LauncherSocketExists(const std::string& runtime) {
    if (runtime.empty()) return false;
    DIR* dir = opendir((runtime + "/at-spi").c_str());
    if (!dir) return false;
    bool found = false;
    while (const dirent* e = readdir(dir)) {
        if (std::string_view(e->d_name).starts_with("bus")) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// What the thread does and why, on standard error, for finding out why a
// reader does not see the program.
void Trace(const std::string& what) {
    static const bool on = [] {
        const char* v = std::getenv("A11Y_BRIDGE_DEBUG");
        return v != nullptr && *v != '\0' && *v != '0';
    }();
    if (on) std::fprintf(stderr, "%s: a11y bridge: %s\n", program_invocation_short_name, what.c_str());
}

std::size_t SizeOf(const Value& v) {
    std::size_t bytes = sizeof v + v.Str().size();
    for (const Value& item : v.Items()) bytes += SizeOf(item);
    return bytes;
}

// What a request holds in memory while it waits.
std::size_t SizeOf(const BusMessage& m) {
    std::size_t bytes = sizeof m;
    for (const std::string* s : {&m.destination, &m.sender, &m.path, &m.interface, &m.member, &m.errorName,
                                 &m.signature})
        bytes += s->size();
    for (const Value& v : m.args) bytes += SizeOf(v);
    return bytes;
}

}  // namespace

// Where the launcher puts its socket: the runtime folder, or without one the
// user's cache folder.
BusLocations BusLocations::FromEnvironment() {
    std::string folder = EnvOr("XDG_RUNTIME_DIR");
    if (folder.empty()) folder = EnvOr("XDG_CACHE_HOME");
    if (folder.empty() && !EnvOr("HOME").empty()) folder = EnvOr("HOME") + "/.cache";
    return {EnvOr("AT_SPI_BUS_ADDRESS"), folder};
}

struct BusWorker::Shared {
    BusLocations where;
    std::function<void()> wake;
    int wakeFd = -1;  // the bus thread's own wake-up

    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool stop = false;
    bool finished = false;
    bool guiGone = false;
    bool serving = false;
    std::optional<Session> newSession;
    std::deque<BusMessage> inbox;
    std::size_t inboxBytes = 0;
    std::vector<BusMessage> outbox;
    std::optional<BusMessage> keyQuestion;
    std::chrono::steady_clock::time_point keyQuestionDeadline;
    std::optional<bool> keyAnswer;
    // A key went unanswered: keys are not asked about until its answer comes.
    bool registryLate = false;

    void AnswerKey(bool consumed) {
        {
            std::lock_guard lock(mutex);
            keyAnswer = consumed;
        }
        WakeGui();
    }

    void WakeGui() {
        std::lock_guard lock(mutex);
        if (!guiGone && wake) wake();
    }
    void WakeBusThread() const {
        const std::uint64_t one = 1;
        if (wakeFd >= 0) [[maybe_unused]]
            const ssize_t n = write(wakeFd, &one, sizeof one);
    }
    void DrainWakeFd() const {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(wakeFd, &count, sizeof count);
    }
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stop;
    }

    void Run();
    bool WaitForLauncher();
    // Waits on the descriptors (and the wake-up); false when told to stop.
    bool Wait(std::vector<pollfd>& fds, int timeoutMs);
    bool Wanted(BusConnection& session);
    std::optional<std::string> Address(BusConnection& session);
    // True when it served and the bus went, or dropped us, meanwhile.
    bool Serve(const DBusLibrary& lib, const std::string& address, BusConnection* session);
};

bool BusWorker::Shared::Wait(std::vector<pollfd>& fds, int timeoutMs) {
    fds.push_back({wakeFd, POLLIN, 0});
    const int n = poll(fds.data(), nfds_t(fds.size()), timeoutMs);
    const bool woken = n > 0 && (fds.back().revents & POLLIN) != 0;
    fds.pop_back();
    if (woken) DrainWakeFd();
    return !Stopping();
}

// Sleeps in inotify until the launcher's socket may have appeared; a folder
// that cannot be watched is looked at again every half minute.
bool BusWorker::Shared::WaitForLauncher() {
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd >= 0 && !where.runtimeFolder.empty()) {
        inotify_add_watch(fd, where.runtimeFolder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        inotify_add_watch(fd, (where.runtimeFolder + "/at-spi").c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
    }
    bool go = true;
    if (!LauncherSocketExists(where.runtimeFolder)) Trace("waiting for an accessibility bus");
    while (go && !LauncherSocketExists(where.runtimeFolder)) {
        std::vector<pollfd> fds;
        if (fd >= 0) fds.push_back({fd, POLLIN, 0});
        go = Wait(fds, 30000);
        if (fd >= 0 && !fds.empty() && (fds[0].revents & POLLIN)) {
            alignas(inotify_event) char buffer[4096];
            while (read(fd, buffer, sizeof buffer) > 0) {}
            // The folder may be new: watch inside it too.
            inotify_add_watch(fd, (where.runtimeFolder + "/at-spi").c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        }
    }
    if (fd >= 0) close(fd);
    return go;
}

namespace {

std::optional<bool> BoolProperty(BusConnection& session, const char* name) {
    BusMessage get = BusMessage::Call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
                                      {Value::String("org.a11y.Status"), Value::String(name)});
    // The launcher is D-Bus activatable: asking must not start it.
    get.noAutoStart = true;
    std::string error;
    const auto reply = session.Call(get, kCallTimeoutMs, error);
    if (!reply || reply->kind != BusMessage::Kind::Reply || reply->args.size() != 1) return std::nullopt;
    const Value& v = reply->args[0];
    if (v.GetType() != Value::Type::Variant || v.Items()[0].GetType() != Value::Type::Bool) return std::nullopt;
    return v.Items()[0].Int() != 0;
}

}  // namespace

// Whether the launcher runs and says that assistive technology is wanted.
bool BusWorker::Shared::Wanted(BusConnection& session) {
    std::string error;
    const auto owned =
        session.Call(BusMessage::Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                      "NameHasOwner", {Value::String("org.a11y.Bus")}),
                     kCallTimeoutMs, error);
    if (!owned || owned->args.size() != 1 || owned->args[0].GetType() != Value::Type::Bool || !owned->args[0].Int())
        return false;
    return BoolProperty(session, "IsEnabled").value_or(false) ||
           BoolProperty(session, "ScreenReaderEnabled").value_or(false);
}

std::optional<std::string> BusWorker::Shared::Address(BusConnection& session) {
    BusMessage get = BusMessage::Call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    get.noAutoStart = true;
    std::string error;
    const auto reply = session.Call(get, kCallTimeoutMs, error);
    if (!reply || reply->args.size() != 1 || reply->args[0].GetType() != Value::Type::String ||
        reply->args[0].Str().empty())
        return std::nullopt;
    return reply->args[0].Str();
}

bool BusWorker::Shared::Serve(const DBusLibrary& lib, const std::string& address, BusConnection* session) {
    std::string error;
    auto bus = BusConnection::OpenAddress(lib, address, error);
    if (!bus) {
        Trace(error);
        return false;
    }
    const auto embedded = bus->Call(BusMessage::Call("org.a11y.atspi.Registry", kRootPath, "org.a11y.atspi.Socket",
                                                     "Embed", {Reference(bus->UniqueName(), kRootPath)}),
                                    kCallTimeoutMs, error);
    if (!embedded || embedded->kind != BusMessage::Kind::Reply || embedded->args.size() != 1 ||
        embedded->args[0].SignatureText() != "(so)") {
        Trace("the registry did not take us: " + error);
        return false;
    }
    Trace("on the accessibility bus as " + bus->UniqueName());
    {
        std::lock_guard lock(mutex);
        serving = true;
        newSession = Session{bus->UniqueName(), embedded->args[0]};
        outbox.clear();
        keyQuestion.reset();
        keyAnswer.reset();
        registryLate = false;
    }
    WakeGui();
    // The key question out, and when its time is up; a question whose time
    // ran out, whose late answer lets keys be asked about again.
    std::uint32_t keySerial = 0;
    std::uint32_t lateSerial = 0;
    std::chrono::steady_clock::time_point keyDeadline;
    while (true) {
        std::vector<BusMessage> sending;
        std::optional<BusMessage> question;
        std::chrono::steady_clock::time_point questionDeadline;
        {
            std::lock_guard lock(mutex);
            sending.swap(outbox);
            question.swap(keyQuestion);
            questionDeadline = keyQuestionDeadline;
        }
        for (BusMessage& m : sending) {
            // A reader that stops reading loses events, never answers.
            if (m.kind == BusMessage::Kind::Signal && bus->OutgoingBytes() > BusWorker::kMaxUnsentBytes) continue;
            bus->Send(m);
        }
        if (question) {
            if (bus->Send(*question, &keySerial)) {
                keyDeadline = questionDeadline;
            } else {
                keySerial = 0;
                AnswerKey(false);
            }
        }
        if ((!sending.empty() || question) && !bus->Pump()) break;
        // Everything libdbus holds is taken before waiting: a blocking call
        // (the Embed) and every Pump read messages that the descriptor will
        // never report again.
        bool arrived = false;
        while (auto m = bus->Take()) {
            const bool answer = m->kind == BusMessage::Kind::Reply || m->kind == BusMessage::Kind::Error;
            if (answer && keySerial != 0 && m->replySerial == keySerial) {
                keySerial = 0;
                if (m->kind == BusMessage::Kind::Error)
                    Trace("the registry refused a key: " + m->errorName + " " +
                          (m->args.empty() ? std::string() : m->args[0].Str()));
                AnswerKey(KeyConsumed(*m));
            } else if (answer && lateSerial != 0 && m->replySerial == lateSerial) {
                lateSerial = 0;
                Trace("the registry answers keys again");
                std::lock_guard lock(mutex);
                registryLate = false;
            }
            if (m->kind != BusMessage::Kind::MethodCall) continue;
            // Not read: no method here takes such arguments.
            if (!m->argsRead) {
                if (!m->noReply)
                    bus->Send(BusMessage::ErrorTo(*m, "org.freedesktop.DBus.Error.InvalidArgs",
                                                  m->member + " does not take \"" + m->signature + "\""));
                continue;
            }
            const std::size_t bytes = SizeOf(*m);
            std::unique_lock lock(mutex);
            if (inbox.size() >= BusWorker::kMaxWaitingRequests || inboxBytes + bytes > BusWorker::kMaxWaitingBytes) {
                lock.unlock();
                if (!m->noReply)
                    bus->Send(BusMessage::ErrorTo(*m, "org.freedesktop.DBus.Error.LimitsExceeded",
                                                  "too many requests waiting"));
                continue;
            }
            inbox.push_back(std::move(*m));
            inboxBytes += bytes;
            arrived = true;
        }
        if (arrived) WakeGui();
        // The session bus only matters while watching; here its news is dropped.
        while (session && session->Take()) {}

        int timeoutMs = -1;
        if (keySerial != 0) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(keyDeadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                // The key goes on without the registry, and the next ones
                // are not held for it until it answers this one.
                Trace("the registry did not answer a key in time");
                lateSerial = std::exchange(keySerial, 0u);
                {
                    std::lock_guard lock(mutex);
                    registryLate = true;
                }
                AnswerKey(false);
            } else {
                timeoutMs = int(left.count());
            }
        }
        std::vector<pollfd> fds{{bus->Fd(), short(POLLIN | (bus->WantsWrite() ? POLLOUT : 0)), 0}};
        if (session) fds.push_back({session->Fd(), POLLIN, 0});
        if (!Wait(fds, timeoutMs)) {
            // What the GUI thread answered before it let go still goes out:
            // the reply to the action that closed the program among it.
            std::vector<BusMessage> last;
            {
                std::lock_guard lock(mutex);
                last.swap(outbox);
            }
            for (BusMessage& m : last) {
                if (m.kind != BusMessage::Kind::Signal) bus->Send(m);
            }
            bus->Pump();
            break;
        }
        if (fds[0].revents & (POLLIN | POLLOUT | POLLHUP | POLLERR)) {
            if (!bus->Pump()) break;
        }
        if (session && fds.size() > 1 && fds[1].revents && !session->Pump()) session = nullptr;
    }
    Trace("off the accessibility bus");
    {
        std::lock_guard lock(mutex);
        serving = false;
        outbox.clear();
        inbox.clear();
        inboxBytes = 0;
        // A key asked about goes on.
        if (keySerial != 0 || keyQuestion) keyAnswer = false;
        keyQuestion.reset();
    }
    WakeGui();
    return true;
}

void BusWorker::Shared::Run() {
    const DBusLibrary* lib = nullptr;
    while (!Stopping()) {
        if (where.directAddress.empty() && !WaitForLauncher()) break;
        if (!lib) {
            std::string error;
            lib = DBusLibrary::Load(error);
            Trace(lib ? "libdbus-1 loaded" : error);
            // Without the library there is nothing to do but wait to be stopped.
            if (!lib) {
                std::vector<pollfd> none;
                while (Wait(none, -1)) {}
                break;
            }
        }
        if (!where.directAddress.empty()) {
            Serve(*lib, where.directAddress, nullptr);
            // The bus went: look again in a while.
            std::vector<pollfd> none;
            if (!Wait(none, kRejoinMs)) break;
            continue;
        }
        std::string error;
        auto session = BusConnection::OpenSession(*lib, error);
        if (!session) {
            Trace(error);
            std::vector<pollfd> none;
            if (!Wait(none, 5000)) break;
            continue;
        }
        // Told when the launcher comes or goes and when the wish changes.
        session->AddMatch("type='signal',sender='org.freedesktop.DBus',member='NameOwnerChanged',arg0='org.a11y.Bus'",
                          error);
        session->AddMatch(
            "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
            "path='/org/a11y/bus',arg0='org.a11y.Status'",
            error);
        while (!Stopping() && session->Connected()) {
            const bool wanted = Wanted(*session);
            Trace(wanted ? "assistive technology wanted" : "no assistive technology wanted yet");
            if (wanted) {
                const auto address = Address(*session);
                const bool dropped = address && Serve(*lib, *address, session.get());
                if (Stopping()) break;
                // Off a bus that is still wanted (dropped for a message too
                // long, say): back on it in a moment, not at the next news.
                if (dropped) {
                    std::vector<pollfd> none;
                    if (!Wait(none, kRejoinMs)) break;
                    continue;
                }
            }
            // Asleep until the session bus says something (or a while passes: a
            // bus that was reached but refused us is tried again).  Signals
            // read during the calls above are news already.
            bool news = false;
            while (session->Take()) news = true;
            if (news) continue;
            std::vector<pollfd> fds{{session->Fd(), POLLIN, 0}};
            if (!Wait(fds, 60000)) break;
            if (!session->Pump()) break;
        }
    }
    std::lock_guard lock(mutex);
    finished = true;
    finishedChanged.notify_all();
}

BusWorker::BusWorker(BusLocations where, std::function<void()> wake) : shared_(std::make_shared<Shared>()) {
    shared_->where = std::move(where);
    shared_->wake = std::move(wake);
    shared_->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (shared_->wakeFd < 0) return;
    thread_ = std::thread([shared = shared_] { shared->Run(); });
}

BusWorker::~BusWorker() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
        shared_->guiGone = true;
    }
    shared_->WakeBusThread();
    if (thread_.joinable()) {
        std::unique_lock lock(shared_->mutex);
        const bool ended =
            shared_->finishedChanged.wait_for(lock, std::chrono::milliseconds(300), [&] { return shared_->finished; });
        lock.unlock();
        // The thread keeps what it uses alive through its own reference.
        if (ended) {
            thread_.join();
        } else {
            thread_.detach();
            return;
        }
    }
    if (shared_->wakeFd >= 0) close(shared_->wakeFd);
}

std::optional<BusWorker::Session> BusWorker::TakeNewSession() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->newSession, std::nullopt);
}

bool BusWorker::Serving() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->serving;
}

std::vector<BusMessage> BusWorker::TakeRequests() {
    std::lock_guard lock(shared_->mutex);
    std::vector<BusMessage> taken(std::make_move_iterator(shared_->inbox.begin()),
                                  std::make_move_iterator(shared_->inbox.end()));
    shared_->inbox.clear();
    shared_->inboxBytes = 0;
    return taken;
}

bool BusWorker::AskAboutKey(BusMessage call, std::chrono::steady_clock::time_point deadline) {
    if (deadline <= std::chrono::steady_clock::now()) return false;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->serving || shared_->registryLate || shared_->keyQuestion) return false;
        shared_->keyQuestion = std::move(call);
        shared_->keyQuestionDeadline = deadline;
    }
    shared_->WakeBusThread();
    return true;
}

std::optional<bool> BusWorker::TakeKeyAnswer() {
    std::lock_guard lock(shared_->mutex);
    return std::exchange(shared_->keyAnswer, std::nullopt);
}

void BusWorker::Send(std::vector<BusMessage> messages) {
    if (messages.empty()) return;
    {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->serving) return;
        for (BusMessage& m : messages) shared_->outbox.push_back(std::move(m));
    }
    shared_->WakeBusThread();
}

}  // namespace atspi
