#include "tools/WindowCalculator.h"

#include "platform/forms/Button.h"
#include "platform/layout/FormLayout.h"

namespace tools {

namespace {

// The calculator's owner, as the main window is in the program: the first
// form is the main form, and closing the main form would end the program.
class OwnerForm final : public platform::Form {
public:
    explicit OwnerForm(platform::Component& owner) : Form(owner) {
        platform::FormLayout layout;
        layout.source = "calc-keys";
        layout.name = "CalcKeys";
        layout.clientSize = {1, 1};
        Load(layout);
    }
};

}  // namespace

// The design screen, so that the window keeps its design size.
WindowCalculator::WindowCalculator(std::int32_t closeOnEnter) : app_(host_) {
    host_.SetScreen({calcwindow::DesignScreenWidth, calcwindow::DesignScreenHeight, 96});
    OwnerForm& owner = app_.CreateForm<OwnerForm>();
    calculator_ = &owner.Create<calcwindow::TCalculator>();
    calculator_->Show();
    calculator_->CloseOnEnter = closeOnEnter;
}

WindowCalculator::~WindowCalculator() { app_.Shutdown(); }

std::optional<std::string> WindowCalculator::Press(calc::Key key) {
    platform::Button& button = calculator_->ButtonFor(key);
    const std::size_t boxesBefore = host_.MessageBoxes().size();
    app_.Guarded([&] { button.Click(); });
    if (host_.MessageBoxes().size() == boxesBefore) return std::nullopt;
    return host_.MessageBoxes().back().text;
}

std::string_view WindowCalculator::ShownText() const { return calculator_->RichEdit1->Text(); }

bool WindowCalculator::Shown() const { return calculator_->Visible(); }

}  // namespace tools
