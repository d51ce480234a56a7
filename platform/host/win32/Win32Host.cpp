#include "platform/host/win32/Win32Host.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/fonts/GdiFontEngine.h"
#include "platform/host/win32/WindowStyles.h"
#include "platform/hostapi/SelectionAnswers.h"
#include "platform/windows/WideText.h"

// After the project's headers, whose message and key names windows.h
// defines as macros of the same values; and the host's own CreateWindow is
// no macro here.
#include <shellscalingapi.h>
#include <windows.h>
#undef CreateWindow

namespace platform {

namespace {

using windows::Utf8OfWide;
using windows::WideOfUtf8;

// Sent to the application window by WakeFromAnyThread and the console's
// handler: the pump returns.
constexpr UINT kWakeMessage = WM_APP + 1;
// Where each window keeps the application's handle of it.
constexpr const wchar_t* kHandleProperty = L"calcform.handle";

// A window's pixels: a top-down 32-bit DIB section, whose bytes are the
// forms' XRGB pixels as they stand.  Shared between the form's buffer and
// the host, which blits from it until a new one replaces it.
struct Dib {
    HBITMAP bitmap = nullptr;
    std::uint32_t* bits = nullptr;
    Size size;
    ~Dib() {
        if (bitmap) DeleteObject(bitmap);
    }
};

std::shared_ptr<Dib> MakeDib(Size size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(size.width, 1);
    info.bmiHeader.biHeight = -std::max(size.height, 1);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    auto dib = std::make_shared<Dib>();
    dib->bitmap = bitmap;
    dib->bits = static_cast<std::uint32_t*>(bits);
    dib->size = size;
    return dib;
}

class DibMemory final : public PixelMemory {
public:
    explicit DibMemory(std::shared_ptr<Dib> dib) : dib_(std::move(dib)) {}
    std::uint32_t* Data() override { return dib_->bits; }

private:
    std::shared_ptr<Dib> dib_;
};

std::uint8_t HeldModifiers() {
    std::uint8_t m = 0;
    if (GetKeyState(VK_SHIFT) < 0) m |= kModShift;
    if (GetKeyState(VK_CONTROL) < 0) m |= kModCtrl;
    if (GetKeyState(VK_MENU) < 0) m |= kModAlt;
    return m;
}

// The program's texts are Latin-1: a character beyond it types nothing.
std::uint8_t Latin1Of(WPARAM ch) { return ch <= 0xFF ? std::uint8_t(ch) : 0; }

struct HostWindow {
    HWND hwnd = nullptr;
    HostWindowOptions options;
    win32::WindowStyles styles;
    std::shared_ptr<Dib> dib;  // the latest the form was given
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
};

HICON IconOf(const Bitmap& picture, int side) {
    if (picture.Empty()) return nullptr;
    // The picture scaled to the side by its nearest pixels, on a mask that
    // shows all of it.
    std::vector<std::uint32_t> pixels(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int sx = x * picture.width / side;
            const int sy = y * picture.height / side;
            pixels[std::size_t(y) * std::size_t(side) + std::size_t(x)] =
                picture.pixels[std::size_t(sy) * std::size_t(picture.width) + std::size_t(sx)] | 0xFF000000u;
        }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = side;
    info.bmiHeader.biHeight = -side;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!color) return nullptr;
    std::memcpy(bits, pixels.data(), pixels.size() * 4);
    HBITMAP mask = CreateBitmap(side, side, 1, 1, nullptr);
    ICONINFO icon{};
    icon.fIcon = TRUE;
    icon.hbmColor = color;
    icon.hbmMask = mask;
    HICON result = CreateIconIndirect(&icon);
    DeleteObject(color);
    DeleteObject(mask);
    return result;
}

// The console's Ctrl+C, Ctrl+Break and close, on a thread the system makes.
std::atomic<bool> consoleEnd{false};
std::atomic<HWND> consoleWake{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    consoleEnd = true;
    if (HWND w = consoleWake.load()) PostMessageW(w, kWakeMessage, 0, 0);
    // A closed console ends the process when this returns: a moment for the
    // program to end first.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) Sleep(2000);
    return TRUE;
}

}  // namespace

struct Win32Host::State {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    std::wstring className;
    ATOM windowClass = 0;
    HWND application = nullptr;  // the hidden owner of every window
    bool applicationShown = false;
    WindowHandle taskListWindow = kNoWindow;  // the main window, which the task bar's Close closes
    std::map<WindowHandle, HostWindow> windows;
    std::deque<Message> pending;  // posted by the window procedure, not yet pumped
    std::unique_ptr<FontEngine> fonts;
    SelectionAnswers answers;
    bool woken = false;
    bool inMessageBox = false;
    std::vector<HWND> hiddenByMinimise;  // the windows shown when the program was minimised
    HDC memoryDc = CreateCompatibleDC(nullptr);
    AccessibleObjectProvider accessible;  // the accessibility bridge's, while there is one

    HostWindow* Find(WindowHandle w) {
        auto it = windows.find(w);
        return it == windows.end() ? nullptr : &it->second;
    }
    const HostWindow* Find(WindowHandle w) const {
        auto it = windows.find(w);
        return it == windows.end() ? nullptr : &it->second;
    }
    // The density of the window's monitor (of the primary one before it has one).
    UINT DpiOf(HWND hwnd) const {
        if (hwnd) {
            if (const UINT dpi = GetDpiForWindow(hwnd)) return dpi;
        }
        UINT x = 96, y = 96;
        const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        if (primary && GetDpiForMonitor(primary, MDT_EFFECTIVE_DPI, &x, &y) == S_OK && y > 0) return y;
        return 96;
    }
    RECT OuterRect(const HostWindow& w, Point outer, Size client) const {
        RECT r{0, 0, client.width, client.height};
        AdjustWindowRectExForDpi(&r, w.styles.style, FALSE, w.styles.exStyle, DpiOf(w.hwnd));
        return RECT{outer.x, outer.y, outer.x + (r.right - r.left), outer.y + (r.bottom - r.top)};
    }
    void Post(Message m) {
        m.time = GetMessageTime();
        POINT p{};
        GetCursorPos(&p);
        m.cursor = {p.x, p.y};
        // A message sent by another program (a broadcast, the log-off) is
        // handled inside GetMessageW, which returns for posted ones only:
        // one posted here lets the waiting pump hand this on.
        if (pending.empty() && application) PostMessageW(application, kWakeMessage, 0, 0);
        pending.push_back(m);
    }
    LRESULT Handle(HWND hwnd, WindowHandle handle, UINT code, WPARAM wp, LPARAM lp);
    LRESULT HandleApplication(HWND hwnd, UINT code, WPARAM wp, LPARAM lp);
    void Key(WindowHandle handle, HWND hwnd, UINT code, WPARAM wp, LPARAM lp);
    void Paint(HWND hwnd, HostWindow& w);
    void Blit(HWND hwnd, const Dib& dib, Rect area);
};

namespace {

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT code, WPARAM wp, LPARAM lp) {
    if (code == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* state = reinterpret_cast<Win32Host::State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!state) return DefWindowProcW(hwnd, code, wp, lp);
    if (hwnd == state->application) return state->HandleApplication(hwnd, code, wp, lp);
    const auto handle = WindowHandle(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, kHandleProperty)));
    if (handle == kNoWindow) return DefWindowProcW(hwnd, code, wp, lp);
    return state->Handle(hwnd, handle, code, wp, lp);
}

}  // namespace

LRESULT Win32Host::State::HandleApplication(HWND hwnd, UINT code, WPARAM wp, LPARAM lp) {
    switch (code) {
        case kWakeMessage: woken = true; return 0;
        case WM_CLOSE:
            // The task bar's Close: the main window's close request.
            if (taskListWindow != kNoWindow) Post(MessageFor(taskListWindow, WM_CLOSE));
            return 0;
        case WM_SETTINGCHANGE:
            // A broadcast reaches every top-level window: the hidden one
            // alone passes it on.
            if (lp && std::wcscmp(reinterpret_cast<const wchar_t*>(lp), L"intl") == 0)
                Post(MessageFor(kNoWindow, WM_SETTINGCHANGE));
            return 0;
        case WM_SIZE:
            // Minimised: the owned windows go with it, and come back with it
            // (Windows does so itself, Wine for pop-ups only).
            if (wp == SIZE_MINIMIZED) {
                for (auto& [handle, w] : windows)
                    if (IsWindowVisible(w.hwnd)) {
                        hiddenByMinimise.push_back(w.hwnd);
                        ShowWindow(w.hwnd, SW_HIDE);
                    }
            } else if (wp == SIZE_RESTORED && !hiddenByMinimise.empty()) {
                for (HWND h : std::exchange(hiddenByMinimise, {}))
                    if (IsWindow(h)) ShowWindow(h, SW_SHOWNA);
                if (HostWindow* w = Find(taskListWindow); w && IsWindowVisible(w->hwnd)) SetForegroundWindow(w->hwnd);
            }
            return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_ENDSESSION:
            if (wp) Post(MessageFor(kNoWindow, WM_ENDSESSION));
            return 0;
        case WM_ACTIVATE:
            // Restored from the task bar: the main window takes over.
            if (LOWORD(wp) != WA_INACTIVE && taskListWindow != kNoWindow)
                if (HostWindow* w = Find(taskListWindow); w && IsWindowVisible(w->hwnd)) SetActiveWindow(w->hwnd);
            return 0;
        default: return DefWindowProcW(hwnd, code, wp, lp);
    }
}

void Win32Host::State::Key(WindowHandle handle, HWND hwnd, UINT code, WPARAM wp, LPARAM lp) {
    const bool down = code == WM_KEYDOWN || code == WM_SYSKEYDOWN;
    Message m = MessageFor(handle, code, wp);
    m.modifiers = HeldModifiers();
    m.repeat = down && (lp & (LPARAM(1) << 30)) != 0;
    m.lParam = MakeKeyParam(down, m.repeat, (lp & (LPARAM(1) << 29)) != 0);
    m.keyCode = std::uint16_t((lp >> 16) & 0xFF);
    if (down) {
        // TranslateMessage put the character this key gives (if any) right
        // behind it: it goes with the key, as the forms' translation wants.
        // A dead key's own comes as WM_DEADCHAR and types nothing yet.
        MSG next;
        while (PeekMessageW(&next, hwnd, WM_CHAR, WM_SYSDEADCHAR, PM_REMOVE)) {
            if (next.message == WM_CHAR || next.message == WM_SYSCHAR) {
                const std::uint8_t ch = Latin1Of(next.wParam);
                // The forms give the control characters themselves.
                if (ch >= 0x20 && ch != 0x7F) m.character = ch;
                // Alt+Space opens the system menu, as Windows does it.
                if (next.message == WM_SYSCHAR && next.wParam == L' ')
                    DefWindowProcW(hwnd, WM_SYSCHAR, next.wParam, next.lParam);
            }
        }
    }
    Post(m);
}

void Win32Host::State::Blit(HWND hwnd, const Dib& dib, Rect area) {
    const Rect clipped = Intersect(area, Rect{0, 0, dib.size.width, dib.size.height});
    if (clipped.width <= 0 || clipped.height <= 0) return;
    HDC dc = GetDC(hwnd);
    const HGDIOBJ old = SelectObject(memoryDc, dib.bitmap);
    BitBlt(dc, clipped.left, clipped.top, clipped.width, clipped.height, memoryDc, clipped.left, clipped.top, SRCCOPY);
    SelectObject(memoryDc, old);
    ReleaseDC(hwnd, dc);
}

void Win32Host::State::Paint(HWND hwnd, HostWindow& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (w.dib) {
        const HGDIOBJ old = SelectObject(memoryDc, w.dib->bitmap);
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc, r.left, r.top, SRCCOPY);
        SelectObject(memoryDc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT Win32Host::State::Handle(HWND hwnd, WindowHandle handle, UINT code, WPARAM wp, LPARAM lp) {
    HostWindow* w = Find(handle);
    if (!w) return DefWindowProcW(hwnd, code, wp, lp);
    const bool input = (code >= WM_KEYFIRST && code <= WM_KEYLAST) || (code >= WM_MOUSEFIRST && code <= WM_MOUSELAST);
    // A box of Windows' own runs its loop inside the host: input meant for
    // the program's other windows is not kept for afterwards.
    if (inMessageBox && input) return 0;
    switch (code) {
        case WM_CLOSE: Post(MessageFor(handle, WM_CLOSE)); return 0;
        case WM_ERASEBKGND: return 1;
        case WM_GETOBJECT:
            if (accessible) {
                if (const auto answer = accessible({handle, std::uintptr_t(wp), std::intptr_t(lp)}))
                    return LRESULT(*answer);
            }
            return DefWindowProcW(hwnd, code, wp, lp);
        case WM_PAINT:
            if (w->dib) {
                Paint(hwnd, *w);
            } else {
                ValidateRect(hwnd, nullptr);
                Post(MessageFor(handle, WM_PAINT));
            }
            return 0;
        case WM_SIZE: {
            if (wp == SIZE_MINIMIZED) return 0;
            const Size client{LOWORD(lp), HIWORD(lp)};
            if (client == w->options.clientSize) return 0;
            w->options.clientSize = client;
            Message m = MessageFor(handle, WM_SIZE);
            m.lParam = MakePointParam(client.width, client.height);
            Post(m);
            return 0;
        }
        case WM_ACTIVATE: {
            Post(MessageFor(handle, WM_ACTIVATE, LOWORD(wp) != WA_INACTIVE ? 1 : 0));
            // Which gives the window the keyboard focus.
            return DefWindowProcW(hwnd, code, wp, lp);
        }
        case WM_KEYDOWN:
        case WM_KEYUP: Key(handle, hwnd, code, wp, lp); return 0;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            Key(handle, hwnd, code, wp, lp);
            // Alt+F4 and the system menu's keys are Windows' business.
            return DefWindowProcW(hwnd, code, wp, lp);
        case WM_CHAR:
        case WM_SYSCHAR: {
            // A character with no key of its own before it (an input method's).
            const std::uint8_t ch = Latin1Of(wp);
            if (ch != 0) Post(MessageFor(handle, code, ch));
            return 0;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: {
            if (code == WM_LBUTTONDOWN) SetCapture(hwnd);
            if (code == WM_LBUTTONUP) ReleaseCapture();
            Message m = MessageFor(handle, code, wp & (MK_LBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON));
            m.lParam = MakePointParam(short(LOWORD(lp)), short(HIWORD(lp)));
            Post(m);
            return 0;
        }
        case WM_SYSCOMMAND:
            // The main window's minimise box minimises the program: the
            // hidden window with the task-bar button, and its owned windows
            // with it (a window owned by another would shrink to a title bar
            // of its own in a corner of the screen).
            if ((wp & 0xFFF0) == SC_MINIMIZE && w->options.role == WindowRole::Main) {
                ShowWindow(application, SW_MINIMIZE);
                return 0;
            }
            return DefWindowProcW(hwnd, code, wp, lp);
        case WM_DPICHANGED: {
            // Dragged to a monitor of another density: the size Windows proposes.
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        default: return DefWindowProcW(hwnd, code, wp, lp);
    }
}

Win32Host::Win32Host(std::unique_ptr<State> state) : state_(std::move(state)) {}

Win32Host::~Win32Host() {
    consoleWake = nullptr;
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    for (auto& [handle, w] : state_->windows) {
        if (w.hwnd) ::DestroyWindow(w.hwnd);
        if (w.bigIcon) DestroyIcon(w.bigIcon);
        if (w.smallIcon) DestroyIcon(w.smallIcon);
    }
    state_->windows.clear();
    if (state_->application) ::DestroyWindow(state_->application);
    if (state_->windowClass) UnregisterClassW(state_->className.c_str(), state_->instance);
    if (state_->memoryDc) DeleteDC(state_->memoryDc);
}

std::unique_ptr<Win32Host> Win32Host::Create(std::string_view appName, std::string& error) {
    auto state = std::make_unique<State>();
    state->className = WideOfUtf8(appName);
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = WindowProcedure;
    cls.hInstance = state->instance;
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = state->className.c_str();
    state->windowClass = RegisterClassExW(&cls);
    if (!state->windowClass) {
        error = "cannot register the window class: " + std::system_category().message(int(GetLastError()));
        return nullptr;
    }
    // Of zero size at the middle of the screen, as the task bar wants its
    // windows somewhere.
    const win32::WindowStyles app = win32::ApplicationWindowStyles();
    state->application =
        CreateWindowExW(app.exStyle, state->className.c_str(), L"", app.style, GetSystemMetrics(SM_CXSCREEN) / 2,
                        GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, state->instance, state.get());
    if (!state->application) {
        error = "cannot make the application window: " + std::system_category().message(int(GetLastError()));
        UnregisterClassW(state->className.c_str(), state->instance);
        return nullptr;
    }
    state->fonts = CreateGdiFontEngine();
    consoleWake = state->application;
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    return std::unique_ptr<Win32Host>(new Win32Host(std::move(state)));
}

ScreenInfo Win32Host::Screen() const {
    ScreenInfo s;
    s.width = GetSystemMetrics(SM_CXSCREEN);
    s.height = GetSystemMetrics(SM_CYSCREEN);
    RECT area{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        s.workArea = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    const UINT dpi = state_->DpiOf(nullptr);
    s.pixelsPerInch = int(dpi);
    s.densitySource = dpi == 96 ? DensitySource::Default : DensitySource::DesktopSettings;
    // The caption's face and the buttons beside it, at 96 pixels per inch.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, 96)) {
        s.titleBar.captionHeight = std::abs(metrics.lfCaptionFont.lfHeight);
        s.titleBar.room = metrics.iCaptionWidth * 4 + GetSystemMetricsForDpi(SM_CXSMICON, 96) + 8;
    }
    return s;
}

FontEngine& Win32Host::Fonts() { return *state_->fonts; }

void Win32Host::CreateWindow(WindowHandle handle, const HostWindowOptions& options) {
    HostWindow w;
    w.options = options;
    w.styles = win32::StylesOf(options);
    HWND owner = state_->application;
    if (options.role == WindowRole::Dialog)
        if (const HostWindow* o = state_->Find(options.transientFor)) owner = o->hwnd;
    const RECT r = state_->OuterRect(w, options.outerPosition, options.clientSize);
    auto& stored = state_->windows[handle] = std::move(w);
    HWND hwnd = CreateWindowExW(stored.styles.exStyle, state_->className.c_str(), WideOfUtf8(options.title).c_str(),
                                stored.styles.style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner, nullptr,
                                state_->instance, state_.get());
    if (!hwnd) {
        state_->windows.erase(handle);
        std::fprintf(stderr, "calcform: cannot make the window \"%s\": %s\n", options.title.c_str(),
                     std::system_category().message(int(GetLastError())).c_str());
        return;
    }
    SetPropW(hwnd, kHandleProperty, reinterpret_cast<HANDLE>(UINT_PTR(handle)));
    stored.hwnd = hwnd;
    // The frame at the window's own density, now that it has a monitor.
    const RECT exact = state_->OuterRect(stored, options.outerPosition, options.clientSize);
    SetWindowPos(hwnd, nullptr, exact.left, exact.top, exact.right - exact.left, exact.bottom - exact.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::DestroyWindow(WindowHandle handle) {
    HostWindow* w = state_->Find(handle);
    if (!w) return;
    RemovePropW(w->hwnd, kHandleProperty);
    ::DestroyWindow(w->hwnd);
    if (w->bigIcon) DestroyIcon(w->bigIcon);
    if (w->smallIcon) DestroyIcon(w->smallIcon);
    if (state_->taskListWindow == handle) state_->taskListWindow = kNoWindow;
    state_->windows.erase(handle);
}

void Win32Host::SetTitle(WindowHandle handle, std::string_view title) {
    if (HostWindow* w = state_->Find(handle)) {
        w->options.title = std::string(title);
        SetWindowTextW(w->hwnd, WideOfUtf8(title).c_str());
    }
}

void Win32Host::SetOuterPosition(WindowHandle handle, Point p) {
    if (HostWindow* w = state_->Find(handle)) {
        w->options.outerPosition = p;
        SetWindowPos(w->hwnd, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Win32Host::SetClientSize(WindowHandle handle, Size client) {
    HostWindow* w = state_->Find(handle);
    if (!w) return;
    w->options.clientSize = client;
    RECT now{};
    GetWindowRect(w->hwnd, &now);
    const RECT r = state_->OuterRect(*w, {now.left, now.top}, client);
    SetWindowPos(w->hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Host::SetIcon(WindowHandle handle, const Bitmap& icon) {
    HostWindow* w = state_->Find(handle);
    if (!w) return;
    const UINT dpi = state_->DpiOf(w->hwnd);
    HICON big = IconOf(icon, GetSystemMetricsForDpi(SM_CXICON, dpi));
    HICON small = IconOf(icon, GetSystemMetricsForDpi(SM_CXSMICON, dpi));
    SendMessageW(w->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(w->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // The task bar shows the application window's.
    if (handle == state_->taskListWindow || w->options.role == WindowRole::Main) {
        SendMessageW(state_->application, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        SendMessageW(state_->application, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    }
    if (w->bigIcon) DestroyIcon(w->bigIcon);
    if (w->smallIcon) DestroyIcon(w->smallIcon);
    w->bigIcon = big;
    w->smallIcon = small;
}

void Win32Host::SetTaskListName(WindowHandle handle, std::string_view name) {
    state_->taskListWindow = handle;
    std::string shown(name);
    if (shown.empty())
        if (const HostWindow* w = state_->Find(handle)) shown = w->options.title;
    SetWindowTextW(state_->application, WideOfUtf8(shown).c_str());
}

void Win32Host::Show(WindowHandle handle) {
    HostWindow* w = state_->Find(handle);
    if (!w) return;
    // The task bar's button comes with the main window.
    if (w->options.role == WindowRole::Main && !state_->applicationShown) {
        state_->applicationShown = true;
        ShowWindow(state_->application, SW_SHOWNOACTIVATE);
    }
    ShowWindow(w->hwnd, SW_SHOW);
}

void Win32Host::Hide(WindowHandle handle) {
    HostWindow* w = state_->Find(handle);
    if (!w) return;
    ShowWindow(w->hwnd, SW_HIDE);
    if (w->options.role == WindowRole::Main && state_->applicationShown) {
        state_->applicationShown = false;
        ShowWindow(state_->application, SW_HIDE);
    }
}

void Win32Host::Activate(WindowHandle handle) {
    HostWindow* w = state_->Find(handle);
    if (!w || !IsWindowVisible(w->hwnd)) return;
    SetForegroundWindow(w->hwnd);
    SetActiveWindow(w->hwnd);
}

FrameExtents Win32Host::Frame(WindowHandle handle) const {
    const HostWindow* w = state_->Find(handle);
    if (!w) return {};
    RECT r{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&r, w->styles.style, FALSE, w->styles.exStyle, state_->DpiOf(w->hwnd));
    return {-r.left, -r.top, r.right, r.bottom};
}

std::unique_ptr<PixelMemory> Win32Host::WindowMemory(WindowHandle handle, Size size) {
    HostWindow* w = state_->Find(handle);
    if (!w || size.width <= 0 || size.height <= 0) return nullptr;
    std::shared_ptr<Dib> dib = MakeDib(size);
    if (!dib) return nullptr;
    w->dib = dib;
    return std::make_unique<DibMemory>(std::move(dib));
}

void Win32Host::Present(WindowHandle handle, const PixelBuffer& pixels, Rect painted) {
    HostWindow* w = state_->Find(handle);
    if (!w) return;
    const Size size{pixels.Width(), pixels.Height()};
    // Pixels the form keeps itself (no memory of ours, or not the latest):
    // the painted part copied into the window's own DIB first.
    if (!w->dib || w->dib->bits != pixels.Data()) {
        if (!w->dib || w->dib->size != size || w->dib.use_count() > 1) {
            w->dib = MakeDib(size);
            painted = pixels.Bounds();
        }
        if (!w->dib) return;
        const Rect area = Intersect(painted, pixels.Bounds());
        for (int y = area.top; y < area.Bottom(); ++y)
            std::memcpy(w->dib->bits + std::size_t(y) * std::size_t(size.width) + std::size_t(area.left),
                        pixels.Data() + std::size_t(y) * std::size_t(size.width) + std::size_t(area.left),
                        std::size_t(area.width) * 4);
    }
    state_->Blit(w->hwnd, *w->dib, painted);
}

void Win32Host::PumpEvents(MessageQueue& queue, bool wait) {
    State& s = *state_;
    s.woken = false;
    MSG msg;
    const auto dispatch = [](MSG& m) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    };
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dispatch(msg);
    while (wait && s.pending.empty() && !s.woken && !consoleEnd) {
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) break;
        dispatch(msg);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dispatch(msg);
    }
    if (consoleEnd.exchange(false)) s.Post(MessageFor(kNoWindow, WM_ENDSESSION));
    for (const SelectionAnswers::Ready& r : s.answers.TakeReady()) {
        Message m = MessageFor(r.requester, WM_SELECTIONTEXT, r.request);
        s.Post(m);
    }
    for (const Message& m : s.pending) queue.Post(m);
    s.pending.clear();
}

void Win32Host::WakeFromAnyThread() { PostMessageW(state_->application, kWakeMessage, 0, 0); }

bool Win32Host::OfferText(Selection selection, std::string_view utf8) {
    if (selection != Selection::Clipboard) return false;
    const std::wstring wide = WideOfUtf8(utf8);
    if (!OpenClipboard(state_->application)) return false;
    EmptyClipboard();
    bool offered = false;
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t))) {
        if (void* p = GlobalLock(memory)) {
            std::memcpy(p, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(memory);
            offered = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        if (!offered) GlobalFree(memory);
    }
    CloseClipboard();
    return offered;
}

bool Win32Host::RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    if (selection != Selection::Clipboard) return false;
    // Windows gives the text at once (an owner that renders late is asked
    // while this waits, the one way the system has).
    SelectionText answer;
    if (OpenClipboard(state_->application)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                const std::size_t units = GlobalSize(data) / sizeof(wchar_t);
                std::size_t length = 0;
                while (length < units && text[length] != L'\0') ++length;
                std::string utf8 = Utf8OfWide(std::wstring_view(text, length));
                GlobalUnlock(data);
                if (utf8.size() > maxBytes) {
                    answer.outcome = SelectionText::Outcome::TooLong;
                } else {
                    answer.outcome = SelectionText::Outcome::Text;
                    answer.text = std::move(utf8);
                }
            }
        }
        CloseClipboard();
    }
    state_->answers.Store(requester, request, std::move(answer));
    return true;
}

SelectionText Win32Host::TakeSelectionText(std::uint32_t request) { return state_->answers.Take(request); }

void Win32Host::SetAccessibleObjectProvider(AccessibleObjectProvider provider) {
    state_->accessible = std::move(provider);
}

std::uintptr_t Win32Host::NativeWindow(WindowHandle w) const {
    const HostWindow* hw = state_->Find(w);
    return hw ? reinterpret_cast<std::uintptr_t>(hw->hwnd) : 0;
}

bool Win32Host::AnswerMessageBox(const MessageBoxRequest& request) {
    State& s = *state_;
    // Owned by a window of the program's when the request names one, by the
    // application's hidden window otherwise (the program's own handle for
    // it); every other window waits for the box, as the box's owner does.
    HWND owner = s.application;
    if (const HostWindow* w = s.Find(request.owner)) owner = w->hwnd;
    UINT flags = MB_OK | MB_ICONSTOP | MB_SETFOREGROUND;
    if (request.owner == kNoWindow) flags |= MB_TASKMODAL;
    std::vector<HWND> disabled;
    for (auto& [handle, w] : s.windows)
        if (w.hwnd != owner && IsWindowEnabled(w.hwnd)) {
            EnableWindow(w.hwnd, FALSE);
            disabled.push_back(w.hwnd);
        }
    s.inMessageBox = true;
    MessageBoxW(request.owner == kNoWindow ? nullptr : owner, WideOfUtf8(request.text).c_str(),
                WideOfUtf8(request.caption).c_str(), flags);
    s.inMessageBox = false;
    for (HWND h : disabled) EnableWindow(h, TRUE);
    return true;
}

}  // namespace platform
