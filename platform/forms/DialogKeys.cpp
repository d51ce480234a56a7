#include "platform/forms/DialogKeys.h"

#include "platform/forms/Button.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyTranslation.h"

namespace platform {

namespace {

constexpr std::uint8_t kAnyModifier = kModShift | kModCtrl | kModAlt;

bool MoveFocus(Form& form, bool forward, bool tabStopsOnly) {
    if (Control* next = form.NextInFocusOrder(form.ActiveControl(), forward, tabStopsOnly)) form.FocusControl(next);
    return true;
}

}  // namespace

bool ProcessDialogKey(Form& form, const KeyMessage& key) {
    if (!key.down) return false;
    const std::uint8_t mods = key.modifiers | (key.system ? kModAlt : 0);
    switch (key.virtualKey) {
        case VK_TAB:
            if (mods & (kModCtrl | kModAlt)) return false;
            return MoveFocus(form, (mods & kModShift) == 0, true);
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (mods & kModAlt) return false;
            return MoveFocus(form, key.virtualKey == VK_RIGHT || key.virtualKey == VK_DOWN, false);
        case VK_RETURN:
            if (mods & kAnyModifier) return false;
            if (Button* b = form.EmphasisButton(); b && b->CanFocus()) {
                b->Click();
                return true;
            }
            return false;
        case VK_ESCAPE:
            if (mods & kAnyModifier) return false;
            if (Button* b = form.CancelButton()) {
                b->Click();
                return true;
            }
            return false;
        default: return false;
    }
}

bool ProcessDialogChar(Form& form, const CharMessage& ch) {
    if (ch.system && ch.character == ' ') return false;  // the window menu's key
    const char wanted = ToUpperLatin1(ch.character);
    for (Control* c : form.Controls()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->Visible() || !b->Enabled()) continue;
        const char letter = b->Accelerator();
        if (letter != 0 && ToUpperLatin1(letter) == wanted) {
            b->Click();
            return true;
        }
    }
    return false;
}

}  // namespace platform
