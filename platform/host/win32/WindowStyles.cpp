/*
 * Turns a window's role and option flags into Win32 style bits, without touching a window itself.
 */
#include "platform/host/win32/WindowStyles.h"

#include <windows.h>

namespace platform::win32 {

WindowStyles StylesOf(const HostWindowOptions& options) {
    WindowStyles s;
    s.style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (options.systemMenu) {
        s.style |= WS_SYSMENU;
        // Windows shows these boxes only together with WS_SYSMENU, hence the nesting; a dialog
        // gets neither, whatever its options say.
        if (options.minimizeBox && options.role != WindowRole::Dialog) s.style |= WS_MINIMIZEBOX;
        if (options.maximizeBox && options.role != WindowRole::Dialog) s.style |= WS_MAXIMIZEBOX;
    }
    if (options.resizable && options.role != WindowRole::Dialog) s.style |= WS_THICKFRAME;
    if (options.role == WindowRole::Dialog) s.exStyle |= WS_EX_DLGMODALFRAME;
    return s;
}

WindowStyles ApplicationWindowStyles() {
    return {WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0};
}

}  // namespace platform::win32
