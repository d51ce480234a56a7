#pragma once
// What every windowing host takes alike from the system beside its window
// system, so that a host is only its own window system:
//  - the wake: a pipe the host's loop polls beside its connection, written
//    from any thread (the watchers', the selections', WakeFromAnyThread);
//  - the session's signals (SessionSignals) and the watch on the per-user
//    locale.conf (FileChangeWatcher), announced to the application as
//    WM_ENDSESSION and WM_SETTINGCHANGE;
//  - the font engine, made on a thread of its own while the host opens its
//    display (FontEngineLoader), and no wait for it once the session asked
//    to end;
//  - the standard messages.
//
// A host makes it first in its start-up, before anything that may take
// long: a signal during the rest of the start-up then waits in its request
// for the first pump, and the fonts load while the display opens.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fonts/FontEngineLoader.h"
#include "platform/hostapi/Message.h"
#include "platform/hostapi/MessageQueue.h"

namespace platform {

class FileChangeWatcher;
class SessionSignals;

class HostServices {
public:
    // Starts, in this order, the wake, the signals, the settings watch and
    // the font engine's thread (`makeFonts` as FontEngineLoader's).
    explicit HostServices(FontEngineLoader::Maker makeFonts = {});
    // The threads that write to the pipe end before it closes.
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    // --- the wake -------------------------------------------------------------
    // The end of the pipe to poll for reading beside the window system's
    // connection; -1 when no pipe could be made (the loop then wakes for its
    // connection only).
    int WakeDescriptor() const { return wakeRead_; }
    // From any thread: the waiting loop wakes.
    void Wake() const;
    // Wake, for a helper's thread to call.
    std::function<void()> Waker() const {
        return [this] { Wake(); };
    }
    // Empties the pipe, once poll said it can be read.
    void TakeWakes() const;
    // Host::WakeFromAnyThread: wakes the loop, and the waiting pump returns
    // even with no message (TakeWakeRequest says so once).
    void WakeFromAnyThread();
    bool TakeWakeRequest() { return wakeRequested_.exchange(false); }

    // --- announcements --------------------------------------------------------
    // A change of locale.conf and the session's end since the last call, as
    // WM_SETTINGCHANGE and WM_ENDSESSION addressed to the application (no
    // window), each with `stamp`'s time and cursor.  Returns how many it posted.
    int TakeAnnouncements(MessageQueue& queue, const Message& stamp);
    // Whether the session asked to end, without taking the request.
    bool EndRequested() const;

    // --- the fonts ------------------------------------------------------------
    // The font engine, once, when the display is open: within
    // FontEngineLoader's limit, and at once (blank faces) when the session
    // asked to end meanwhile.
    std::unique_ptr<FontEngine> TakeFonts();

private:
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> wakeRequested_{false};
    std::atomic<bool> settingsChanged_{false};
    std::unique_ptr<SessionSignals> signals_;
    std::unique_ptr<FileChangeWatcher> settingsWatch_;
    std::unique_ptr<FontEngineLoader> fonts_;
};

// What a host that finds no display says, with `why` (what it found): the
// variables to set.
std::string CannotOpenDisplay(std::string_view why);

}  // namespace platform
