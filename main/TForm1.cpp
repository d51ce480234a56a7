/*
 * Runs the main window, whose buttons create calculators, fetch a result and close the window.
 * Demo leaves its newest calculator in DemoCalculator; Show Result reads that one, displays its
 * text and destroys it. Use calculators stay open after Enter, and their results are not fetched
 * here.
 */
#include "main/TForm1.h"

#include "platform/forms/Application.h"

namespace mainwindow {

using calcwindow::TCalculator;

// Handlers and fields are registered by name before the layout is loaded, so that loading can
// connect them.
TForm1::TForm1(platform::Component& owner) : Form(owner) {
    RegisterHandler("FormCreate", &TForm1::FormCreate);
    RegisterHandler("Button1Click", &TForm1::Button1Click);
    RegisterHandler("Button2Click", &TForm1::Button2Click);
    RegisterHandler("Button3Click", &TForm1::Button3Click);
    RegisterHandler("Button4Click", &TForm1::Button4Click);
    BindField("Button1", Button1);
    BindField("Button2", Button2);
    BindField("RichEdit1", RichEdit1);
    BindField("Label1", Label1);
    BindField("Image1", Image1);
    BindField("Button3", Button3);
    BindField("Button4", Button4);
    LoadFromResource("main.toml");
    OnEditCommand = [this](platform::EditCommand command) { FormEditCommand(command); };
}

void TForm1::FormCreate(platform::Component*) {
    RichEdit1->Hide();
    Button2->Hide();
}

// Each press creates another calculator and points DemoCalculator at it, so Show Result then
// reaches only the newest. The old result is hidden until the next fetch.
void TForm1::Button1Click(platform::Component*) {
    TCalculator& calculator = Create<TCalculator>();
    DemoCalculator = calculator;
    calculator.Show();
    RichEdit1->Hide();
    calculator.CloseOnEnter = 1;
    Button2->Show();
}

// Once the Demo calculator has been destroyed (by an earlier Show Result)
// there is nothing to fetch, and the press does nothing at all.
void TForm1::Button2Click(platform::Component*) {
    TCalculator* demo = DemoCalculator.Get();
    if (!demo) return;
    // The text must be taken before Destroy, since it lives in the calculator.
    RichEdit1->SetText(demo->ResultText);
    demo->Hide();
    demo->Destroy();
    RichEdit1->Show();
}

void TForm1::Button3Click(platform::Component*) { Close(); }

void TForm1::Button4Click(platform::Component*) {
    TCalculator& calculator = Create<TCalculator>();
    UserCalculator = calculator;
    calculator.Show();
    calculator.CloseOnEnter = 0;
}

// Nothing here takes a paste.
void TForm1::FormEditCommand(platform::EditCommand command) {
    if (command == platform::EditCommand::Copy && RichEdit1->Visible()) App()->Clipboard().Copy(RichEdit1->Text());
}

}  // namespace mainwindow
