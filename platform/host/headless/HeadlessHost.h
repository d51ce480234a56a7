#pragma once
// A host with no display, for tests and tools.  The test sets the screen,
// its density and the frame every window gets; windows are only bookkept
// (visible, position, size, title, stacking, the active one) so that tests
// can look at them, and Present keeps the last buffer of each window.  Input
// is posted exactly as a keyboard or mouse would post it, and arrives in the
// queue at the next PumpEvents.  Message boxes are answered by a rule the
// test sets; by default each is recorded and answered OK.

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/hostapi/Host.h"
#include "platform/hostapi/SelectionAnswers.h"

namespace platform {

class HeadlessHost final : public Host {
public:
    // Without an engine: the real fonts (CreateTtfFontEngine), so headless
    // pixels are the pixels a real window shows.
    explicit HeadlessHost(std::unique_ptr<FontEngine> fonts = nullptr);
    ~HeadlessHost() override;

    // --- set-up --------------------------------------------------------------
    void SetScreen(const ScreenInfo& screen) { screen_ = screen; }
    // As a desktop changes them: its scale, and the work area its panels leave
    // (empty: none given, the whole screen).
    void SetPixelsPerInch(int ppi, DensitySource source = DensitySource::DesktopSettings) {
        screen_.pixelsPerInch = ppi;
        screen_.densitySource = source;
    }
    void SetWorkArea(Rect area) { screen_.workArea = area; }
    // The frame of every window, existing and new.
    void SetFrame(const FrameExtents& frame) { frame_ = frame; }
    // Whether windows get pixel memory from the host, as a host that shows
    // them without a copy gives it (default: no, the forms keep their own).
    void SetProvidesMemory(bool provides) { providesMemory_ = provides; }

    // --- Host ----------------------------------------------------------------
    ScreenInfo Screen() const override { return screen_; }
    FontEngine& Fonts() override { return *fonts_; }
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
    bool CanWait() const override { return false; }
    // Counted, so that a test can see another thread's work handed over.
    void WakeFromAnyThread() override { wakes_.fetch_add(1); }
    int Wakes() const { return wakes_.load(); }
    bool AnswerMessageBox(const MessageBoxRequest& request) override;
    bool HasSelection(Selection s) const override { return s == Selection::Clipboard || primarySelection_; }
    bool OfferText(Selection s, std::string_view utf8) override;
    bool RequestText(Selection s, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) override;
    SelectionText TakeSelectionText(std::uint32_t request) override;

    // --- what a test looks at ------------------------------------------------
    struct WindowState {
        HostWindowOptions options;  // title, position and client size kept current
        bool visible = false;
        bool hasIcon = false;
        Size iconSize;  // as given
        std::optional<std::string> taskListName;  // none: never given one
        int presentCount = 0;
        std::optional<PixelBuffer> presented;   // the last buffer presented
        Rect lastPainted;                       // and the part of it painted for that present
        const std::uint32_t* memory = nullptr;  // the pixel memory last provided (SetProvidesMemory)
    };
    const WindowState* Window(WindowHandle w) const;  // null: no such window (or destroyed)
    bool IsVisible(WindowHandle w) const;
    WindowHandle ActiveWindow() const { return active_; }
    // Visible windows, front first.
    std::vector<WindowHandle> ZOrder() const;
    // The first live window with that title, kNoWindow if none.
    WindowHandle FindWindowByTitle(std::string_view title) const;
    std::size_t WindowCount() const { return windows_.size(); }
    // The options of every window created, destroyed ones included, in order.
    const std::vector<HostWindowOptions>& CreatedWindows() const { return created_; }

    // --- input, as a keyboard or mouse sends it --------------------------------
    // kNoWindow as target: the window that has the keyboard focus when posted.
    // With Alt among the modifiers a key arrives as a system key.
    void KeyDown(std::uint32_t vk, std::uint8_t character = 0, std::uint8_t modifiers = 0, bool repeat = false,
                 WindowHandle target = kNoWindow);
    void KeyUp(std::uint32_t vk, std::uint8_t modifiers = 0, WindowHandle target = kNoWindow);
    void PressKey(std::uint32_t vk, std::uint8_t character = 0, std::uint8_t modifiers = 0,
                  WindowHandle target = kNoWindow);
    // The key a US keyboard types c with (Shift where it needs it), pressed and released.
    void TypeChar(char c, std::uint8_t extraModifiers = 0, WindowHandle target = kNoWindow);
    void MouseMove(WindowHandle w, Point client, bool leftHeld = false);
    void MouseDown(WindowHandle w, Point client);
    void MouseUp(WindowHandle w, Point client);
    void Click(WindowHandle w, Point client);
    // The middle button pressed and released.
    void MiddleClick(WindowHandle w, Point client);
    // The close request a window's close box or Alt+F4 sends (the task
    // list's Close, for the hidden application window).
    void Close(WindowHandle w);
    // Anything else (WM_ENDSESSION, WM_SETTINGCHANGE, ...).
    void Post(const Message& m);

    // --- the clipboard and the primary selection, as other programs see them ---
    // Whether there is a primary selection (X11 has one; off by default).
    void SetPrimarySelection(bool exists) { primarySelection_ = exists; }
    // What the selection holds (none: nobody offers text there), whoever put
    // it there: the program itself, or a test acting as another program.
    const std::optional<std::string>& SelectionContent(Selection s) const { return content_[Index(s)]; }
    void SetSelectionContent(Selection s, std::optional<std::string> utf8) { content_[Index(s)] = std::move(utf8); }
    // An owner that never answers: requests are given up (TimedOut).
    void SetSelectionOwnerHung(Selection s, bool hung) { hung_[Index(s)] = hung; }
    // Requests made so far.
    int SelectionRequests() const { return requests_; }

    // --- message boxes ----------------------------------------------------------
    // Returns true when the box counts as answered; false lets the real box run.
    using MessageBoxRule = std::function<bool(const MessageBoxRequest&)>;
    void SetMessageBoxRule(MessageBoxRule rule) { rule_ = std::move(rule); }
    const std::vector<MessageBoxRequest>& MessageBoxes() const { return boxes_; }

private:
    Message MouseMessage(WindowHandle w, std::uint32_t code, Point client, std::uint64_t flags) const;
    WindowHandle KeyTarget(WindowHandle target) const { return target != kNoWindow ? target : active_; }
    // WM_ACTIVATE for w, as the window manager sends it when w gains or loses the activation.
    void QueueActivation(WindowHandle w, bool active);

    std::unique_ptr<FontEngine> fonts_;
    ScreenInfo screen_;
    FrameExtents frame_;
    bool providesMemory_ = false;
    std::map<WindowHandle, WindowState> windows_;
    std::vector<WindowHandle> stacking_;  // front first
    WindowHandle active_ = kNoWindow;
    std::deque<Message> pending_;  // input not yet pumped
    std::uint32_t clock_ = 0;
    MessageBoxRule rule_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<HostWindowOptions> created_;
    std::atomic<int> wakes_{0};
    static std::size_t Index(Selection s) { return s == Selection::Clipboard ? 0 : 1; }
    bool primarySelection_ = false;
    std::optional<std::string> content_[2];
    bool hung_[2] = {false, false};
    int requests_ = 0;
    SelectionAnswers answers_;  // posted, not yet taken
};

}  // namespace platform
