#pragma once
// The demonstration main window: it opens calculator windows, a Demo one
// that closes on Enter and whose result it fetches on request, and Use ones
// that stay open.  Closing it ends the program.

#include "calcwindow/TCalculator.h"
#include "platform/forms/Button.h"
#include "platform/forms/DisplayControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRef.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picture.h"

namespace mainwindow {

class TForm1 : public platform::Form {
public:
    explicit TForm1(platform::Component& owner);

    platform::Button* Button1 = nullptr;  // "&Demo Calculator 1"
    platform::Button* Button2 = nullptr;  // "&Show Result"
    platform::DisplayControl* RichEdit1 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::Picture* Image1 = nullptr;
    platform::Button* Button3 = nullptr;  // "&Close"
    platform::Button* Button4 = nullptr;  // "&Use Calculator 2"

    // The calculators opened last by Demo and by Use.  They own nothing (the
    // form owns every calculator) and never reach a destroyed window.
    platform::FormRef<calcwindow::TCalculator> DemoCalculator;
    platform::FormRef<calcwindow::TCalculator> UserCalculator;

    void FormCreate(platform::Component* sender);
    void Button1Click(platform::Component* sender);
    void Button2Click(platform::Component* sender);
    void Button3Click(platform::Component* sender);
    void Button4Click(platform::Component* sender);
    // Copy puts the display's text on the clipboard while the display is shown.
    void FormEditCommand(platform::EditCommand command);
};

}  // namespace mainwindow
