/*
 * Builds a windowed application that runs without a display or installed fonts. AppRig puts the
 * screen, the frame and a font engine into a headless host and starts the application on it. The
 * layout functions describe controls whose handler names LoggingForm registers, so a click or key
 * press sent through the host ends as a line in the caller's log. The names in the layouts and in
 * the form must therefore stay the same.
 */
#include "AppFixture.h"

#include <map>
#include <stdexcept>

#include "platform/gfx/Scaling.h"

namespace testsupport {

using namespace platform;

namespace {

class FixedFace final : public FontFace {
public:
    FixedFace(int cell, int advance) : cell_(cell), advance_(advance) {}
    int CellHeight() const override { return cell_; }
    // Integer division: a cell of 15 has an ascent of 12.
    int Ascent() const override { return cell_ * 4 / 5; }
    // Counts bytes, so a character of several UTF-8 bytes is as wide as that many glyphs.
    int TextWidth(std::string_view text) const override { return int(text.size()) * advance_; }
    void DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const override {
        // A solid bar per glyph: enough to tell where text went.
        for (std::size_t i = 0; i < text.size(); ++i) {
            // A space draws nothing but still takes its advance, because the bar's position comes
            // from the index.
            if (text[i] == ' ') continue;
            // With a cell of 15 and an advance of 6, the second glyph fills x 7 to 10 and y 2 to
            // 12 from the origin, leaving gaps between bars. Each pixel is tested against the clip
            // and the target, so text partly outside is cut and not written out of bounds.
            for (int y = origin.y + 2; y < origin.y + cell_ - 2; ++y)
                for (int x = origin.x + int(i) * advance_ + 1; x < origin.x + int(i + 1) * advance_ - 1; ++x)
                    if (clip.Contains({x, y}) && target.Bounds().Contains({x, y})) target.Set(x, y, color.Xrgb());
        }
    }
    std::string ResolvedFamily() const override { return "fixed"; }

private:
    int cell_;
    int advance_;
};

class FixedFontEngine final : public FontEngine {
public:
    FixedFontEngine(int num, int den, int advance) : num_(num), den_(den), advance_(advance) {}
    std::shared_ptr<const FontFace> Open(const FontRequest& r) override {
        // Faces are shared by pixel height alone; family and style in the request make no
        // difference. A new height inserts a null pointer, which the next line fills.
        auto& face = faces_[r.pixelHeight];
        // A height of 11 with 15/11 gives a cell of 15; a height of 12 gives 16.36, rounded to 16.
        if (!face) face = std::make_shared<FixedFace>(MulDiv(r.pixelHeight, num_, den_), advance_);
        return face;
    }

private:
    int num_, den_, advance_;
    std::map<int, std::shared_ptr<const FontFace>> faces_;
};

}  // namespace

std::unique_ptr<FontEngine> MakeFixedFontEngine(int cellNumerator, int cellDenominator, int advance) {
    return std::make_unique<FixedFontEngine>(cellNumerator, cellDenominator, advance);
}

ControlLayout ButtonLayout(std::string name, std::string caption, Rect bounds, int tabOrder, bool tabStop) {
    ControlLayout c;
    c.name = std::move(name);
    c.kind = ControlKind::Button;
    c.caption = std::move(caption);
    c.bounds = bounds;
    c.tabOrder = tabOrder;
    c.tabStop = tabStop;
    // These two names must match the ones LoggingForm registers.
    c.onClick = "Click";
    c.onKeyPress = "KeyPress";
    return c;
}

ControlLayout TitleLabelLayout(std::string name, std::string caption, int width) {
    ControlLayout c;
    c.name = std::move(name);
    c.kind = ControlKind::Label;
    c.caption = std::move(caption);
    c.bounds = {0, 0, width, 16};
    c.alignTop = true;
    c.alignment = TextAlign::Center;
    return c;
}

ControlLayout DisplayLayout(std::string name, Rect bounds, int tabOrder) {
    ControlLayout c;
    c.name = std::move(name);
    c.kind = ControlKind::Display;
    c.bounds = bounds;
    c.tabOrder = tabOrder;
    c.enabled = false;
    return c;
}

Button& ButtonNamed(Form& form, std::string_view name) {
    // The cast gives null both for a missing control and for one that is no button, so one check
    // covers both.
    auto* b = dynamic_cast<Button*>(form.FindControl(name));
    if (!b) throw std::logic_error("no button '" + std::string(name) + "' on " + form.Name());
    return *b;
}

FormLayout FourButtonLayout(std::string name) {
    FormLayout l;
    l.source = "test.toml";
    l.name = std::move(name);
    l.position = {100, 50};
    l.clientSize = {200, 120};
    l.font = {"Arial Black", 11, false, {0, 0, 0}};
    l.designTextHeight = 0;
    l.controls.push_back(ButtonLayout("Alpha", "&Alpha", {10, 10, 80, 25}, 0, true));
    l.controls.push_back(ButtonLayout("Beta", "&Beta", {100, 10, 80, 25}, 1, false));
    l.controls.push_back(DisplayLayout("Display", {10, 40, 170, 25}, 2));
    // Built apart from the others because cancel is not among ButtonLayout's parameters and must
    // be set before the layout is copied into the list.
    ControlLayout gamma = ButtonLayout("Gamma", "Gamma", {10, 80, 80, 25}, 3, true);
    gamma.cancel = true;
    l.controls.push_back(gamma);
    l.controls.push_back(ButtonLayout("Delta", "Delta", {100, 80, 80, 25}, 4, false));
    return l;
}

// The form keeps a pointer to the caller's log, so the log must still exist whenever a handler
// runs.
LoggingForm::LoggingForm(Component& owner, const FormLayout& layout, std::vector<std::string>& log,
                         const std::function<void()>& beforeLoad)
    : Form(owner), log_(&log) {
    RegisterHandler("Click", NotifyEvent([this](Component* sender) {
                        log_->push_back("click " + (sender ? sender->Name() : std::string("-")));
                    }));
    // Unlike the click handler, this one needs a sender. Enter on Alpha logs "key Alpha 13". The
    // code is logged before the key is cleared, and passKeys is read at each press, so a test can
    // switch it at any time.
    RegisterHandler("KeyPress", KeyPressEvent([this](Component* sender, char& key) {
                        log_->push_back("key " + sender->Name() + " " + std::to_string(int(key)));
                        if (!passKeys) key = 0;
                    }));
    if (beforeLoad) beforeLoad();
    Load(layout);
}

namespace {
std::unique_ptr<HeadlessHost> MakeHost(ScreenInfo screen, FrameExtents frame, std::unique_ptr<FontEngine> fonts) {
    auto host = std::make_unique<HeadlessHost>(std::move(fonts));
    host->SetScreen(screen);
    host->SetFrame(frame);
    return host;
}
}  // namespace

// Members are initialised in the header's order: the host is configured before the application is
// built on it. Destruction runs the other way, so the application goes while its host still
// exists.
AppRig::AppRig(ScreenInfo screen, FrameExtents frame, std::unique_ptr<FontEngine> fonts)
    : hostOwner(MakeHost(screen, frame, std::move(fonts))), host(*hostOwner), app(host) {}

}  // namespace testsupport
