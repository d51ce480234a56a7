#include "platform/host/shared/WindowRules.h"

#include <algorithm>

#include "platform/gfx/PlatformErrors.h"

namespace platform {

void CheckNewWindowHandle(WindowHandle w, bool inUse) {
    if (w == kNoWindow || inUse) throw EHostError("window handle already in use");
}

Size UsableClientSize(Size asked) { return {std::max(1, asked.width), std::max(1, asked.height)}; }

bool Resizable(const HostWindowOptions& options) { return options.resizable && options.role != WindowRole::Dialog; }

void NoteMainWindow(WindowHandle& mainWindow, WindowHandle w, const HostWindowOptions& options) {
    if (options.role == WindowRole::Main && mainWindow == kNoWindow) mainWindow = w;
}

WindowHandle OwnerOf(WindowHandle w, const HostWindowOptions& options, WindowHandle mainWindow) {
    const WindowHandle owner = options.transientFor != kNoWindow
                                   ? options.transientFor
                                   : (options.role == WindowRole::Main ? kNoWindow : mainWindow);
    return owner == w ? kNoWindow : owner;
}

}  // namespace platform
