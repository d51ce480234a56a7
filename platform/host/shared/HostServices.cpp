#include "platform/host/shared/HostServices.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/host/shared/HostMessages.h"
#include "platform/posix/FileChangeWatcher.h"
#include "platform/posix/LocaleConfPath.h"
#include "platform/posix/SessionSignals.h"

namespace platform {

HostServices::HostServices(FontEngineLoader::Maker makeFonts) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    signals_ = SessionSignals::Install([this] { Wake(); });
    settingsWatch_ = FileChangeWatcher::Start(LocaleConfPath(), [this] {
        settingsChanged_.store(true);
        Wake();
    });
    fonts_ = std::make_unique<FontEngineLoader>(std::move(makeFonts));
}

HostServices::~HostServices() {
    settingsWatch_.reset();
    signals_.reset();
    fonts_.reset();
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

void HostServices::Wake() const {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    if (wakeWrite_ >= 0 && write(wakeWrite_, &byte, 1) < 0) {}
}

void HostServices::TakeWakes() const {
    char bytes[64];
    while (wakeRead_ >= 0 && ::read(wakeRead_, bytes, sizeof bytes) > 0) {}
}

void HostServices::WakeFromAnyThread() {
    wakeRequested_ = true;
    Wake();
}

int HostServices::TakeAnnouncements(MessageQueue& queue, const Message& stamp) {
    int posted = 0;
    const auto post = [&](std::uint32_t code) {
        queue.Post(StampedMessage(kNoWindow, code, stamp.time, stamp.cursor));
        ++posted;
    };
    if (settingsChanged_.exchange(false)) post(WM_SETTINGCHANGE);
    if (signals_ && signals_->TakeRequest()) post(WM_ENDSESSION);
    return posted;
}

bool HostServices::EndRequested() const { return signals_ && signals_->Requested(); }

std::unique_ptr<FontEngine> HostServices::TakeFonts() {
    if (!fonts_) return CreateBlankFontEngine();
    std::unique_ptr<FontEngine> engine =
        fonts_->Take(FontEngineLoader::kDefaultLimit, [this] { return EndRequested(); });
    fonts_.reset();
    return engine;
}

std::string CannotOpenDisplay(std::string_view why) {
    return "cannot open the display (" + std::string(why) + "): set DISPLAY to a running X server, or WAYLAND_DISPLAY";
}

}  // namespace platform
