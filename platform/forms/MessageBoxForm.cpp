#include "platform/forms/MessageBoxForm.h"

#include <algorithm>

#include "platform/forms/Application.h"
#include "platform/gfx/Scaling.h"
#include "platform/layout/FormLayout.h"

namespace platform {

namespace {

// The box's measures at the classic density; they scale with the screen's.
constexpr int kDesignPixelsPerInch = 96;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinClientWidth = 120;
const FontLayout kBoxFont{"MS Sans Serif", 11, false, {0, 0, 0}};
// The title-bar font the caption is measured in: the classic one, at the
// height the host's title bars write it.  Besides its caption a title bar
// holds the window manager's icon and buttons: the box is wide enough for
// both, so the caption is not cut.
const FontLayout kCaptionFont{"MS Sans Serif", 13, true, {0, 0, 0}};

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = text.find('\n', start);
        lines.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

MessageBoxForm::MessageBoxForm(Component& owner, std::string_view caption, std::string_view text,
                               WindowHandle transientFor)
    : Form(owner), lines_(SplitLines(text)) {
    SetWindowRole(WindowRole::Dialog);
    SetTransientFor(transientFor);
    RegisterHandler("OkClick", &MessageBoxForm::OkClick);

    // Everything, the fonts and the icon with it, at the screen's density,
    // and the text measured in the very font it is painted in.
    Application& app = *App();
    const int ppi = app.Screen().PixelsPerInch();
    const auto scaled = [ppi](int designPixels) { return MulDiv(designPixels, ppi, kDesignPixelsPerInch); };
    const int margin = scaled(kMargin);
    iconSize_ = scaled(kIconSize);
    iconOrigin_ = {margin, margin};
    const Size button{scaled(kButtonWidth), scaled(kButtonHeight)};
    FontLayout boxFont = kBoxFont;
    boxFont.pixelHeight = scaled(kBoxFont.pixelHeight);
    const TitleBarInfo titleBar = app.Screen().TitleBar();
    FontLayout captionFont = kCaptionFont;
    captionFont.pixelHeight = scaled(titleBar.captionHeight);

    auto face = app.Fonts().Open(FontFromLayout(boxFont, ppi).Request());
    lineHeight_ = face->CellHeight();
    int textWidth = 0;
    for (const std::string& line : lines_) textWidth = std::max(textWidth, face->TextWidth(line));
    const int textHeight = lineHeight_ * int(lines_.size());
    const int textLeft = margin + iconSize_ + margin;
    const int textTop = margin + std::max(0, (iconSize_ - textHeight) / 2);
    textOrigin_ = {textLeft, textTop};
    const int contentBottom = std::max(margin + iconSize_, textTop + textHeight);
    const int buttonTop = contentBottom + margin;

    FormLayout layout;
    layout.source = "message box";
    layout.caption = std::string(caption);
    const int captionWidth =
        app.Fonts().Open(FontFromLayout(captionFont, ppi).Request())->TextWidth(caption) + scaled(titleBar.room);
    layout.clientSize = {
        std::max({textLeft + textWidth + margin, button.width + 2 * margin, scaled(kMinClientWidth), captionWidth}),
        buttonTop + button.height + margin};
    layout.border = BorderStyle::Single;
    layout.minimizeBox = false;
    layout.maximizeBox = false;
    layout.color = SystemColors::kBtnFace;
    // Already at the screen's density: the load scales nothing again.
    layout.font = boxFont;
    layout.designPixelsPerInch = ppi;
    layout.horzScrollBarVisible = false;

    ControlLayout ok;
    ok.name = "OK";
    ok.kind = ControlKind::Button;
    ok.caption = "OK";
    ok.bounds = {(layout.clientSize.width - button.width) / 2, buttonTop, button.width, button.height};
    ok.tabOrder = 0;
    ok.tabStop = true;
    ok.isDefault = true;
    ok.cancel = true;
    ok.onClick = "OkClick";
    layout.controls.push_back(ok);

    const platform::Screen& screen = app.Screen();
    layout.position = {(screen.Width() - layout.clientSize.width) / 2,
                       (screen.Height() - layout.clientSize.height) / 2};
    Load(layout);
    SetPosition({(screen.Width() - OuterWidth()) / 2, (screen.Height() - OuterHeight()) / 2});
}

void MessageBoxForm::OkClick(Component*) { SetModalResult(ModalResult::Ok); }

void MessageBoxForm::PaintClient(Painter& p) {
    p.StopIcon(iconOrigin_, iconSize_);
    auto face = App()->Fonts().Open(GetFont().Request());
    for (std::size_t i = 0; i < lines_.size(); ++i)
        p.Text(*face, {textOrigin_.x, textOrigin_.y + int(i) * lineHeight_}, lines_[i], GetFont().color);
}

}  // namespace platform
