// What the end-to-end tests under Wine ask Windows itself, as another
// program sees the calculator's windows:
//   win_probe window TITLE    "x y w h maximised visible owner-title" of the top-level window
//                             of that title: the frame's top-left, the client area's size, 1 or
//                             0, 1 or 0, the title of its owner ("-" for none)
//   win_probe box CAPTION     the text of the message box of that caption
//   win_probe command TITLE maximise|minimise|restore
//                             the system command the title bar's box gives, as Windows sends it
//   win_probe logoff TITLE    the log-off's questions to the top-level window of that title, as
//                             Windows asks them: WM_QUERYENDSESSION, then WM_ENDSESSION
//   win_probe iconic TITLE    1 when the window of that title is minimised, else 0
//   win_probe clipboard       the clipboard's text (CF_UNICODETEXT)
//   win_probe offer TEXT      puts TEXT on the clipboard, as another program copies
//   win_probe dpi             the primary monitor's density
//   win_probe active          the title of the foreground window
//   win_probe decimal SYMBOL  sets the user's decimal symbol and announces it, as Control Panel
//                             does (WM_SETTINGCHANGE "intl" to every top-level window)
// Exits 1 when there is no such window, 2 on a wrong call.

#include <shellscalingapi.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n > 0 ? n - 1 : 0), '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::string TitleOf(HWND w) {
    wchar_t text[256] = {};
    GetWindowTextW(w, text, 256);
    return Utf8(text);
}

int Window(const wchar_t* title) {
    HWND w = FindWindowW(L"calcform", title);
    if (!w) return 1;
    RECT outer{}, client{};
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    HWND owner = GetWindow(w, GW_OWNER);
    const std::string ownerTitle = owner ? TitleOf(owner) : "-";
    std::printf("%ld %ld %ld %ld %d %d %s\n", outer.left, outer.top, client.right, client.bottom, IsZoomed(w) ? 1 : 0,
                IsWindowVisible(w) ? 1 : 0, ownerTitle.empty() ? "(untitled)" : ownerTitle.c_str());
    return 0;
}

int Box(const wchar_t* caption) {
    // A message box is a dialog of the system's class, its text the static control 0xFFFF.
    HWND w = FindWindowW(L"#32770", caption);
    if (!w) return 1;
    wchar_t text[1024] = {};
    GetDlgItemTextW(w, 0xFFFF, text, 1024);
    std::printf("%s\n", Utf8(text).c_str());
    return 0;
}

int Command(const wchar_t* title, const std::wstring& command) {
    HWND w = FindWindowW(L"calcform", title);
    if (!w) return 1;
    const WPARAM which = command == L"maximise" ? SC_MAXIMIZE : command == L"minimise" ? SC_MINIMIZE : SC_RESTORE;
    PostMessageW(w, WM_SYSCOMMAND, which, 0);
    return 0;
}

int LogOff(const wchar_t* title) {
    HWND w = FindWindowW(L"calcform", title);
    if (!w) return 1;
    DWORD_PTR agreed = 0;
    SendMessageTimeoutW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &agreed);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(w, WM_ENDSESSION, agreed ? TRUE : FALSE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &ignored);
    return agreed ? 0 : 3;
}

int Clipboard() {
    if (!OpenClipboard(nullptr)) return 1;
    int status = 1;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            std::printf("%s\n", Utf8(text).c_str());
            GlobalUnlock(data);
            status = 0;
        }
    }
    CloseClipboard();
    return status;
}

int Offer(const wchar_t* text) {
    if (!OpenClipboard(nullptr)) return 1;
    EmptyClipboard();
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory) {
        std::memcpy(GlobalLock(memory), text, bytes);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
    return memory ? 0 : 1;
}

int Decimal(const wchar_t* symbol) {
    if (!SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol)) return 1;
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"), SMTO_ABORTIFHUNG, 5000,
                        &ignored);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring what = argc > 1 ? argv[1] : L"";
    if (what == L"window" && argc == 3) return Window(argv[2]);
    if (what == L"box" && argc == 3) return Box(argv[2]);
    if (what == L"decimal" && argc == 3) return Decimal(argv[2]);
    if (what == L"clipboard") return Clipboard();
    if (what == L"offer" && argc == 3) return Offer(argv[2]);
    if (what == L"logoff" && argc == 3) return LogOff(argv[2]);
    if (what == L"iconic" && argc == 3) {
        HWND w = FindWindowW(L"calcform", argv[2]);
        if (!w) return 1;
        std::printf("%d\n", IsIconic(w) ? 1 : 0);
        return 0;
    }
    if (what == L"command" && argc == 4) return Command(argv[2], argv[3]);
    if (what == L"active") {
        HWND w = GetForegroundWindow();
        if (!w) return 1;
        std::printf("%s\n", TitleOf(w).c_str());
        return 0;
    }
    if (what == L"dpi") {
        UINT x = 0, y = 0;
        GetDpiForMonitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), MDT_EFFECTIVE_DPI, &x, &y);
        std::printf("%u\n", y);
        return 0;
    }
    std::fprintf(stderr,
                 "win_probe: window TITLE | box CAPTION | command TITLE maximise|minimise|restore | iconic TITLE | "
                 "logoff TITLE | clipboard | offer TEXT | active | dpi | decimal SYMBOL\n");
    return 2;
}
