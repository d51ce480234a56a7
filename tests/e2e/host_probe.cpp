// Drives the windowing host (CALCFORM_HOST picks it, as for the program)
// with no application on top: one main window and one owned
// window, and every message the host posts written to standard output, one
// line each, so a script can press real keys and read what arrived.
//
//   screen <width> <height> <ppi>      at start
//   ready                              after the main window's first present
//                                      (the main window's task-list name: "probe application")
//   keydown|keyup|syskeydown|syskeyup vk=<hex> char=<n> mods=<n> repeat=<0|1>
//   keycode <n> sym=<hex> state=<n>    after each of them: the system's own names of the key
//   char|syschar <n>                   a character with no key of its own
//   lbuttondown|lbuttonup <x> <y> flags=<n>
//   activate <window> <0|1>, close <window>, endsession
//   settingchange                      the per-user locale.conf changed
//   frame <left> <top> <right> <bottom>   after F3 (the main window's frame)
//   ownedframe <left> <top> <right> <bottom>   after F4 (the owned window's)
//   size <window> <width> <height>     the client area was resized
//   owned shown|hidden                 after F2, which toggles the owned window
//   moved                              after F5, which puts the main window's frame at 100,150
//
// Closing the main window or the end of the session ends the program (code 0).

#include <cstdio>
#include <string>

#include "platform/hostapi/Host.h"
#include "platform/host/DesktopHost.h"

using namespace platform;

namespace {

constexpr WindowHandle kMain = 1;
constexpr WindowHandle kOwned = 2;

const char* KeyName(std::uint32_t code) {
    switch (code) {
        case WM_KEYDOWN: return "keydown";
        case WM_KEYUP: return "keyup";
        case WM_SYSKEYDOWN: return "syskeydown";
        case WM_SYSKEYUP: return "syskeyup";
        default: return nullptr;
    }
}

// Returns false when the program should end.
bool Handle(Host& host, const Message& m, bool& ownedShown, const PixelBuffer& face) {
    if (const char* name = KeyName(m.code)) {
        std::printf("%s vk=0x%02x char=%d mods=%d repeat=%d\n", name, unsigned(m.wParam), m.character, m.modifiers,
                    m.repeat ? 1 : 0);
        std::printf("keycode %u sym=0x%x state=%u\n", unsigned(m.keyCode), unsigned(m.keySymbol), unsigned(m.keyState));
        if (m.code == WM_KEYDOWN && m.wParam == VK_F1 + 1) {
            ownedShown = !ownedShown;
            if (ownedShown) {
                host.Show(kOwned);
                host.Present(kOwned, face, face.Bounds());
            } else {
                host.Hide(kOwned);
            }
            std::printf("owned %s\n", ownedShown ? "shown" : "hidden");
        } else if (m.code == WM_KEYDOWN && m.wParam == VK_F1 + 4) {
            host.SetOuterPosition(kMain, {100, 150});
            std::printf("moved\n");
        } else if (m.code == WM_KEYDOWN && (m.wParam == VK_F1 + 2 || m.wParam == VK_F1 + 3)) {
            const bool main = m.wParam == VK_F1 + 2;
            const FrameExtents f = host.Frame(main ? kMain : kOwned);
            std::printf("%s %d %d %d %d\n", main ? "frame" : "ownedframe", f.left, f.top, f.right, f.bottom);
        }
        return true;
    }
    switch (m.code) {
        case WM_CHAR:
        case WM_SYSCHAR:
            std::printf("%s %u\n", m.code == WM_CHAR ? "char" : "syschar", unsigned(m.wParam));
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            const Point p = PointFromParam(m.lParam);
            std::printf("%s %d %d flags=%u\n", m.code == WM_LBUTTONDOWN ? "lbuttondown" : "lbuttonup", p.x, p.y,
                        unsigned(m.wParam));
            return true;
        }
        case WM_SIZE: {
            const Point size = PointFromParam(m.lParam);
            std::printf("size %u %d %d\n", m.target, size.x, size.y);
            return true;
        }
        case WM_ACTIVATE: std::printf("activate %u %u\n", m.target, unsigned(m.wParam)); return true;
        case WM_PAINT: host.Present(m.target, face, face.Bounds()); return true;
        case WM_CLOSE:
            std::printf("close %u\n", m.target);
            if (m.target == kOwned) {
                host.Hide(kOwned);
                ownedShown = false;
            }
            return m.target != kMain;
        case WM_SETTINGCHANGE: std::printf("settingchange\n"); return true;
        case WM_ENDSESSION: std::printf("endsession\n"); return false;
        default: return true;
    }
}

}  // namespace

int main() {
    std::string error;
    auto host = CreateDesktopHost("host-probe", "", "CALCFORM_HOST", error);
    if (!host) {
        std::fprintf(stderr, "host_probe: %s\n", error.c_str());
        return 1;
    }
    const ScreenInfo screen = host->Screen();
    std::printf("screen %d %d %d\n", screen.width, screen.height, screen.pixelsPerInch);

    HostWindowOptions main;
    main.title = "probe-main";
    main.outerPosition = {40, 40};
    main.clientSize = {200, 120};
    main.role = WindowRole::Main;
    host->CreateWindow(kMain, main);
    HostWindowOptions owned;
    owned.title = "probe-owned";
    owned.outerPosition = {300, 40};
    owned.clientSize = {120, 80};
    owned.role = WindowRole::Owned;
    owned.resizable = true;
    host->CreateWindow(kOwned, owned);
    // The task list names the program, the title bar the window; a title set
    // afterwards must leave the task-list name alone.
    host->SetTaskListName(kMain, "probe application");
    host->SetTaskListName(kOwned, "not on the task list");
    host->SetTitle(kMain, "probe-main");

    const PixelBuffer face(200, 120, Color{192, 192, 192});
    host->Show(kMain);
    host->Present(kMain, face, face.Bounds());
    host->Activate(kMain);
    std::printf("ready\n");
    std::fflush(stdout);

    MessageQueue queue;
    bool ownedShown = false;
    for (;;) {
        host->PumpEvents(queue, true);
        while (auto m = queue.Take()) {
            if (!Handle(*host, *m, ownedShown, face)) {
                std::fflush(stdout);
                return 0;
            }
        }
        std::fflush(stdout);
    }
}
