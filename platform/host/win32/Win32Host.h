#pragma once
// Real windows on Windows, through the Win32 API.
//
// Implemented:
//  - windows: RegisterClassExW/CreateWindowExW with the styles of
//    WindowStyles.h, every one owned by the application's hidden window of
//    zero size, which has the program's one task-bar button under the
//    application title; positions exact, frames from AdjustWindowRectEx at
//    the window's density; icons; show, hide, activate, move, resize
//  - pixels: each window's in a DIB section the form paints into; a present
//    copies only the painted rectangle to the screen, WM_PAINT the part the
//    system asks for, without the form
//  - keys: WM_KEYDOWN/WM_SYSKEYDOWN after TranslateMessage, with the
//    character the layout gives (dead keys and input methods as Windows
//    composes them) taken from the WM_CHAR that follows; Alt+F4, Alt+Space
//    and the system menu, the close box and the maximise box as Windows
//    handles them
//  - the left and middle mouse buttons and motion, the pointer held while
//    the left button is
//  - the clipboard as CF_UNICODETEXT
//  - WM_SETTINGCHANGE "intl" as a change of the regional settings;
//    WM_ENDSESSION, Ctrl+C, Ctrl+Break and a closed console as the end of
//    the session
//  - the screen, its work area and its density (per monitor, read anew for
//    each window)
//  - message boxes as Windows' own, with the stop icon
//  - WM_GETOBJECT passed to the accessibility bridge (msaa/)
// Not implemented:
//  - the right mouse button, the wheel, touch

#include <memory>
#include <string>
#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform {

class Win32Host final : public Host {
public:
    // Null with `error` set when the window class or the application window
    // cannot be made.  `appName` is the window class's name.
    static std::unique_ptr<Win32Host> Create(std::string_view appName, std::string& error);
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    ScreenInfo Screen() const override;
    FontEngine& Fonts() override;
    void CreateWindow(WindowHandle w, const HostWindowOptions& options) override;
    void DestroyWindow(WindowHandle w) override;
    void SetTitle(WindowHandle w, std::string_view title) override;
    void SetOuterPosition(WindowHandle w, Point outerTopLeft) override;
    void SetClientSize(WindowHandle w, Size client) override;
    void SetIcon(WindowHandle w, const Bitmap& icon) override;
    void SetTaskListName(WindowHandle w, std::string_view name) override;
    void Show(WindowHandle w) override;
    void Hide(WindowHandle w) override;
    void Activate(WindowHandle w) override;
    FrameExtents Frame(WindowHandle w) const override;
    std::unique_ptr<PixelMemory> WindowMemory(WindowHandle w, Size size) override;
    void Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) override;
    void PumpEvents(MessageQueue& queue, bool wait) override;
    void WakeFromAnyThread() override;
    bool HasSelection(Selection s) const override { return s == Selection::Clipboard; }
    bool OfferText(Selection s, std::string_view utf8) override;
    bool RequestText(Selection s, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) override;
    SelectionText TakeSelectionText(std::uint32_t request) override;
    bool AnswerMessageBox(const MessageBoxRequest& request) override;
    void SetAccessibleObjectProvider(AccessibleObjectProvider provider) override;
    std::uintptr_t NativeWindow(WindowHandle w) const override;

    struct State;  // everything the host holds, in Win32Host.cpp

private:
    explicit Win32Host(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
