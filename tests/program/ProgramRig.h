#pragma once
// The program's windows on the headless host, made by the program's own
// start-up steps (its title, its icon, the main window), with the real
// layouts and the real fonts, and input posted as a keyboard and mouse would
// post it.  Each rig starts from the
// calculator's start-up state with "." as the decimal mark.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "calc/CalculatorState.h"
#include "calcwindow/TCalculator.h"
#include "main/TForm1.h"
#include "numbers/DecimalMark.h"
#include "numbers/FloatingPointSettings.h"
#include "platform/forms/Application.h"
#include "platform/host/headless/HeadlessHost.h"

namespace program_test {

struct ProgramRig {
    explicit ProgramRig(platform::ScreenInfo screen = {640, 480, 96}, platform::FrameExtents frame = {3, 22, 3, 3},
                        std::unique_ptr<platform::FontEngine> fonts = nullptr)
        : host(Prepared(std::move(fonts), screen, frame)), app(*host) {
        app::CreateWindows(app);
        main = dynamic_cast<mainwindow::TForm1*>(app.MainForm());
        main->Show();
        Process();
    }
    ~ProgramRig() { numbers::DecimalMark = savedMark; }

    // Handles everything queued; a loop that keeps posting fails the test instead of hanging.
    void Process() { ASSERT_TRUE(app.ProcessMessages(10000)) << "the loop kept posting"; }

    // A mouse click in the middle of the control, as a user makes it.
    void Click(platform::Control& c) {
        const platform::Rect b = c.Bounds();
        host->Click(c.ParentForm().Handle(), {b.left + b.width / 2, b.top + b.height / 2});
        Process();
    }
    void Click(platform::Form& form, std::string_view button) { Click(*form.FindControl(button)); }

    // Types each character as a US keyboard does ("\b" Backspace, "\r" Enter, "\x1b" Escape).
    void Type(std::string_view keys, std::uint8_t modifiers = 0) {
        for (const char c : keys) {
            switch (c) {
                case '\b': host->PressKey(platform::VK_BACK, 8, modifiers); break;
                case '\r': host->PressKey(platform::VK_RETURN, 13, modifiers); break;
                case '\x1b': host->PressKey(platform::VK_ESCAPE, 27, modifiers); break;
                default: host->TypeChar(c, modifiers); break;
            }
        }
        Process();
    }
    void Press(std::uint32_t vk, std::uint8_t modifiers = 0) {
        host->PressKey(vk, 0, modifiers);
        Process();
    }

    // The Demo and Use buttons, clicked; the new calculator is the active window.
    calcwindow::TCalculator& OpenDemo() {
        Click(*main->Button1);
        return *main->DemoCalculator.Get();
    }
    calcwindow::TCalculator& OpenUse() {
        Click(*main->Button4);
        return *main->UserCalculator.Get();
    }

    static std::string Shown(const calcwindow::TCalculator& c) { return c.RichEdit1->Text(); }
    std::string BoxText(std::size_t i) const { return host->MessageBoxes().at(i).text; }

    std::unique_ptr<platform::HeadlessHost> host;
    platform::Application app;
    mainwindow::TForm1* main = nullptr;
    char savedMark = numbers::DecimalMark;

private:
    static std::unique_ptr<platform::HeadlessHost> Prepared(std::unique_ptr<platform::FontEngine> fonts,
                                                            platform::ScreenInfo screen, platform::FrameExtents frame) {
        numbers::ResetFloatingPointSettings();
        numbers::DecimalMark = '.';
        calc::State = calc::CalculatorState{};
        auto host = std::make_unique<platform::HeadlessHost>(std::move(fonts));
        host->SetScreen(screen);
        host->SetFrame(frame);
        return host;
    }
};

struct ProgramTest : ::testing::Test, ProgramRig {};

}  // namespace program_test
