#include "calcwindow/TCalculator.h"

#include <array>
#include <cassert>
#include <optional>
#include <string>

#include "base/TrimBlanks.h"
#include "calc/CalculatorState.h"
#include "calc/KeyOperations.h"
#include "calc/PastedNumber.h"
#include "numbers/Conversions.h"
#include "numbers/DecimalMark.h"
#include "platform/forms/Application.h"
#include "platform/forms/FormMessage.h"
#include "platform/gfx/Scaling.h"

namespace calcwindow {

namespace {

// The nineteen key buttons: the button, its click handler and its key.  The
// Enter and off buttons have handlers of their own.
struct KeyButton {
    std::string_view button;
    std::string_view handler;
    calc::Key key;
};

constexpr std::array<KeyButton, 19> kKeyButtons{{
    {"Button1", "Button1Click", calc::Key::Digit1},   {"Button2", "Button2Click", calc::Key::Digit2},
    {"Button3", "Button3Click", calc::Key::Digit3},   {"Button4", "Button4Click", calc::Key::Digit4},
    {"Button5", "Button5Click", calc::Key::Digit5},   {"Button6", "Button6Click", calc::Key::Digit6},
    {"Button7", "Button7Click", calc::Key::Digit7},   {"Button8", "Button8Click", calc::Key::Digit8},
    {"Button9", "Button9Click", calc::Key::Digit9},   {"Button10", "Button10Click", calc::Key::Digit0},
    {"Button11", "Button11Click", calc::Key::Point},  {"Button12", "Button12Click", calc::Key::Back},
    {"Button13", "Button13Click", calc::Key::Clear},  {"Button14", "Button14Click", calc::Key::ClearEntry},
    {"Button15", "Button15Click", calc::Key::Plus},   {"Button16", "Button16Click", calc::Key::Minus},
    {"Button17", "Button17Click", calc::Key::Divide}, {"Button18", "Button18Click", calc::Key::Sign},
    {"Button21", "Button21Click", calc::Key::Times},
}};

constexpr char kEscape = 27;

}  // namespace

TCalculator::TCalculator(platform::Component& owner) : Form(owner) {
    RegisterHandler("FormCreate", &TCalculator::FormCreate);
    RegisterHandler("EnterClick", &TCalculator::EnterClick);
    RegisterHandler("Button19Click", &TCalculator::Button19Click);
    RegisterHandler("FormKeyPress", &TCalculator::FormKeyPress);
    for (const KeyButton& b : kKeyButtons) {
        const calc::Key key = b.key;
        RegisterHandler(std::string(b.handler),
                        platform::NotifyEvent([this, key](platform::Component*) { KeyClick(key); }));
    }
    BindField("RichEdit1", RichEdit1);
    BindField("Enter", Enter);
    BindField("Button19", Button19);
    LoadFromResource("calculator.toml");
    // Digits, either decimal mark, the sign, an exponent's E and the letters
    // of ERROR: all a result can show.
    RichEdit1->SetShownCharacters("0123456789.,-ERO");
    OnKeyPress = [this](platform::Component* sender, char& key) { FormPreviewKeyPress(sender, key); };
    OnEditCommand = [this](platform::EditCommand command) { FormEditCommand(command); };
}

platform::Button& TCalculator::ButtonFor(calc::Key key) const {
    if (key == calc::Key::Enter) return *Enter;
    for (const KeyButton& b : kKeyButtons) {
        if (b.key != key) continue;
        auto* button = dynamic_cast<platform::Button*>(FindControl(b.button));
        assert(button && "the layout has every key button (bound at load)");
        return *button;
    }
    assert(false && "every key but Enter has a button in the table");
    return *Enter;
}

void TCalculator::ShowText(std::string_view text) { RichEdit1->SetText(std::string(text)); }

void TCalculator::AppendToDisplay(std::string_view text) { calc::AppendToDisplay(display_, text); }

void TCalculator::KeyClick(calc::Key key) { calc::RunKey(key, display_); }

// The window is scaled once by the screen's width against the design width,
// its client area with the controls: the outer size follows from the client
// and the frame.  (Setting the outer size by the screen ratio as well would
// grow the window by the square of the ratio.)  Never further than the work
// area has room for from where the window opens, frame included: on a wide
// screen, or one with a high density, the width's ratio alone would put the
// bottom rows below the screen's edge.  Reckoned in the compositor's units
// where it has its own (a scaled Wayland output), its title bar included.
void TCalculator::FormCreate(platform::Component*) {
    ScaleToScreen();
    calc::State.Display = base::TrimBlanks(calc::State.Display.View());
    if (calc::State.Display.Empty()) App()->SetMessageHook(*this, &TCalculator::HandleAppMessage);
    ShowText("0");
}

void TCalculator::ScaleToScreen() {
    const platform::Screen& screen = App()->Screen();
    const platform::Size client = ClientSize();
    const platform::Size frame{OuterWidth() - client.width, OuterHeight() - client.height};
    const platform::Ratio r =
        platform::FitRatioInUnits({screen.Width(), DesignScreenWidth}, client, frame,
                                  platform::RoomFrom(Position(), screen.WorkArea()), screen.PixelsPerUnit());
    if (r.m != r.d) ScaleBy(r.m, r.d);
}

void TCalculator::EnterClick(platform::Component*) {
    if (calc::EnterKey(display_, *this, CloseOnEnter) == calc::EnterOutcome::Close) Close();
}

void TCalculator::Button19Click(platform::Component*) { Close(); }

// Every character is consumed, handled or not, so none reaches the button's
// own processing.
void TCalculator::FormKeyPress(platform::Component*, char& key) {
    if (key == kEscape) {
        Button19Click(nullptr);
    } else if (const std::optional<calc::Key> k = calc::KeyFromCharacter(key)) {
        KeyClick(*k);
    }
    key = 0;
}

void TCalculator::FormPreviewKeyPress(platform::Component*, char& key) {
    if (key != '=') return;
    Enter->Click();
    key = 0;
}

void TCalculator::FormEditCommand(platform::EditCommand command) {
    if (command == platform::EditCommand::Copy) {
        App()->Clipboard().Copy(RichEdit1->Text());
        return;
    }
    const platform::Selection from =
        command == platform::EditCommand::Paste ? platform::Selection::Clipboard : platform::Selection::Primary;
    App()->Clipboard().Paste(*this, from, calc::kMaxPastedBytes, [this](const platform::SelectionText& answer) {
        if (answer.outcome == platform::SelectionText::Outcome::Text) PasteNumber(answer.text);
    });
}

// From a cleared entry (CE), so that a number pasted after a result or an
// error replaces it rather than being appended to it.  A window closed
// while the text was on its way takes nothing.
void TCalculator::PasteNumber(std::string_view text) {
    const std::optional<std::vector<calc::Key>> keys =
        calc::KeysOfPastedNumber(text, {numbers::DecimalMark, numbers::DigitGroupSeparator});
    if (!keys || !Visible()) return;
    KeyClick(calc::Key::ClearEntry);
    for (const calc::Key key : *keys) KeyClick(key);
}

// The Enter key, wherever it is typed, runs this window's Enter; a key-down
// made with Alt held arrives as a system key and is not taken.
void TCalculator::HandleAppMessage(const platform::Message& m, bool& handled) {
    const std::optional<platform::KeyMessage> key = platform::KeyMessageOf(m);
    if (!key || !key->down || key->system || key->virtualKey != platform::VK_RETURN) return;
    EnterClick(nullptr);
    handled = true;
}

}  // namespace calcwindow
