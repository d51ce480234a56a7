// What a layout's border and icons become as Win32 styles.

#include "platform/host/win32/WindowStyles.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace platform::win32 {
namespace {

TEST(WindowStyles, TheLayoutsBordersAndIconsAsWindowsHasThem) {
    HostWindowOptions calculator;  // caption, system menu, minimise and maximise boxes, fixed size
    HostWindowOptions main;
    main.role = WindowRole::Main;
    main.resizable = true;
    HostWindowOptions box;
    box.role = WindowRole::Dialog;
    HostWindowOptions noMenu;
    noMenu.systemMenu = false;
    const struct {
        const char* name;
        HostWindowOptions options;
        DWORD has;
        DWORD hasNot;
        DWORD exHas;
    } cases[] = {
        {.name = "calculator",
         .options = calculator,
         .has = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         .hasNot = WS_THICKFRAME | WS_POPUP,
         .exHas = 0},
        {.name = "main window",
         .options = main,
         .has = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
         .hasNot = WS_POPUP,
         .exHas = 0},
        {.name = "box",
         .options = box,
         .has = WS_CAPTION | WS_SYSMENU,
         .hasNot = WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
         .exHas = WS_EX_DLGMODALFRAME},
        {.name = "no system menu",
         .options = noMenu,
         .has = WS_CAPTION,
         .hasNot = WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         .exHas = 0},
    };
    for (const auto& c : cases) {
        const WindowStyles s = StylesOf(c.options);
        EXPECT_EQ(s.style & c.has, c.has) << c.name;
        EXPECT_EQ(s.style & c.hasNot, 0u) << c.name;
        EXPECT_EQ(s.exStyle & c.exHas, c.exHas) << c.name;
        // None has a task-bar button of its own: that is the hidden window's.
        EXPECT_EQ(s.exStyle & WS_EX_APPWINDOW, 0u) << c.name;
    }
}

// A sizeable frame is thicker than a fixed one, so the outer-size rules see
// the frame the window really has.
TEST(WindowStyles, TheFrameFollowsTheBorder) {
    HostWindowOptions fixed;
    HostWindowOptions sizeable;
    sizeable.resizable = true;
    const auto width = [](const WindowStyles& s) {
        RECT r{0, 0, 100, 100};
        AdjustWindowRectEx(&r, s.style, FALSE, s.exStyle);
        return r.right - r.left;
    };
    EXPECT_GT(width(StylesOf(sizeable)), width(StylesOf(fixed)));
    EXPECT_GT(width(StylesOf(fixed)), 100);
}

TEST(WindowStyles, TheApplicationWindowIsAPopupWithATaskBarButton) {
    const WindowStyles s = ApplicationWindowStyles();
    EXPECT_EQ(s.style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX),
              DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(s.style & WS_MAXIMIZEBOX, 0u);
}

}  // namespace
}  // namespace platform::win32
