#pragma once
// The calculator window: a fixed-size key pad over the shared calculator
// state.  Every click runs one key operation, which shows its text in this
// window's display; Enter also stores the result in the window, and in
// closing mode resets the state and closes (hides) the window.

#include <cstdint>
#include <string_view>

#include "calc/DisplaySink.h"
#include "calc/EnterOperation.h"
#include "calc/Keys.h"
#include "platform/forms/Button.h"
#include "platform/forms/DisplayControl.h"
#include "platform/forms/EditCommands.h"
#include "platform/forms/Form.h"
#include "platform/hostapi/Message.h"

namespace calcwindow {

// ResultValue and ResultText come from calc::CalculatorResult, so that the
// Enter operation stores straight into the window's own fields.
class TCalculator : public platform::Form, public calc::CalculatorResult {
public:
    explicit TCalculator(platform::Component& owner);

    // 1: Enter stores the result and closes the window; anything else: it stays.
    std::int32_t CloseOnEnter = 0;

    platform::DisplayControl* RichEdit1 = nullptr;
    platform::Button* Enter = nullptr;
    platform::Button* Button19 = nullptr;

    // The button whose click runs key's operation (Enter: the Enter button).
    platform::Button& ButtonFor(calc::Key key) const;
    // Replaces the display's text.
    void ShowText(std::string_view text);
    // Appends to the shared entry and shows it here.
    void AppendToDisplay(std::string_view text);

    void FormCreate(platform::Component* sender);
    void EnterClick(platform::Component* sender);
    void Button19Click(platform::Component* sender);
    void FormKeyPress(platform::Component* sender, char& key);
    // The window's preview of every typed character: "=" clicks Enter,
    // whatever button has the focus; every other character passes unchanged.
    void FormPreviewKeyPress(platform::Component* sender, char& key);
    // Copy puts the shown text on the clipboard; paste (the clipboard, or
    // the primary selection by the middle button) types a pasted number.
    void FormEditCommand(platform::EditCommand command);
    // Types the keys of a pasted number (UTF-8) into a cleared entry, as if
    // typed; text that is no such number changes nothing.
    void PasteNumber(std::string_view text);
    // The application's message hook, once this window has installed itself.
    void HandleAppMessage(const platform::Message& m, bool& handled);

private:
    // Where the key operations show their text: this window's display.
    class Display final : public calc::DisplaySink {
    public:
        explicit Display(TCalculator& window) : window_(window) {}
        void Show(std::string_view text) override { window_.ShowText(text); }

    private:
        TCalculator& window_;
    };

    void KeyClick(calc::Key key);
    // FormCreate's scaling to the screen.
    void ScaleToScreen();

    Display display_{*this};
};

// The design screen the layout's sizes are meant for.
inline constexpr int DesignScreenWidth = 640;
inline constexpr int DesignScreenHeight = 480;

}  // namespace calcwindow
