/*
 * Turns keycodes into keysyms, text and modifier bits through libxkbcommon. A factory builds the
 * key map and state, SetModifiers keeps the state in step with the compositor, and Meaning reads
 * both without changing them. Press adds text and moves the compose state on, so it must be called
 * once per key press and in order; Release leaves that state alone.
 */
#include "platform/host/wayland/XkbKeyboard.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

#include "platform/host/x11/DeadKeySequence.h"

namespace platform::wayland {

namespace {

const char* Locale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set but empty counts as unset: LC_ALL="" with LANG=de_DE.UTF-8 gives
        // de_DE.UTF-8.
        if (value && *value) return value;
    }
    return "C";
}

std::string Utf8Of(std::uint32_t keysym) {
    char buffer[16] = {};
    const int n = xkb_keysym_to_utf8(keysym, buffer, sizeof buffer);
    // The count includes the terminating zero: for "é" it is 3, of which 2 bytes are kept. Zero or
    // a negative count means no text.
    return n > 1 ? std::string(buffer, std::size_t(n - 1)) : std::string();
}

}  // namespace

// Takes over the caller's references to both. The state may come out null, which the factories
// check before handing the keyboard out.
XkbKeyboard::XkbKeyboard(xkb_context* context, xkb_keymap* keymap)
    : context_(context), keymap_(keymap), state_(xkb_state_new(keymap)) {}

XkbKeyboard::~XkbKeyboard() {
    if (compose_) xkb_compose_state_unref(compose_);
    if (composeTable_) xkb_compose_table_unref(composeTable_);
    if (state_) xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::unique_ptr<XkbKeyboard> XkbKeyboard::FromKeymap(std::string_view keymap) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    // The text may end in its terminating zero, which the parser refuses.
    while (!keymap.empty() && keymap.back() == '\0') keymap.remove_suffix(1);
    xkb_keymap* map = xkb_keymap_new_from_buffer(context, keymap.data(), keymap.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!map) {
        // No keyboard owns the context yet, so it is released by hand; once one is built, its
        // destructor does that, even when the state failed.
        xkb_context_unref(context);
        return nullptr;
    }
    auto keyboard = std::unique_ptr<XkbKeyboard>(new XkbKeyboard(context, map));
    return keyboard->state_ ? std::move(keyboard) : nullptr;
}

std::unique_ptr<XkbKeyboard> XkbKeyboard::FromNames(const char* layout, const char* variant, const char* options) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    const xkb_rule_names names{"evdev", "pc105", layout, variant, options};
    xkb_keymap* map = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!map) {
        xkb_context_unref(context);
        return nullptr;
    }
    auto keyboard = std::unique_ptr<XkbKeyboard>(new XkbKeyboard(context, map));
    return keyboard->state_ ? std::move(keyboard) : nullptr;
}

void XkbKeyboard::LoadCompose() {
    if (composeLoaded_) return;
    // Set before the attempt, so a locale without a table is not tried again at each key. Press
    // then works without composing.
    composeLoaded_ = true;
    composeTable_ = xkb_compose_table_new_from_locale(context_, Locale(), XKB_COMPOSE_COMPILE_NO_FLAGS);
    if (composeTable_) compose_ = xkb_compose_state_new(composeTable_, XKB_COMPOSE_STATE_NO_FLAGS);
}

void XkbKeyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                               std::uint32_t group) {
    // Wayland gives one effective group, so it goes in the last layout slot and the depressed and
    // latched ones stay zero.
    xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

bool XkbKeyboard::Active(const char* modifier) const {
    // A name the key map does not know gives a negative result, which must read as not held.
    return xkb_state_mod_name_is_active(state_, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

KeyMeaning XkbKeyboard::Meaning(std::uint32_t keycode) const {
    KeyMeaning m;
    // NoSymbol, which is 0, also when the key gives several keysyms at once.
    m.looked = xkb_state_key_get_one_sym(state_, keycode);
    const xkb_layout_index_t layout = xkb_state_key_get_layout(state_, keycode);
    const xkb_keysym_t* syms = nullptr;
    // Level 0 ignores Shift: with Shift held on the A key, `looked` is A and `base` is a. A key
    // without a layout or symbol leaves `base` 0.
    if (layout != XKB_LAYOUT_INVALID && xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) >= 1)
        m.base = syms[0];
    if (const char* name = xkb_keymap_key_get_name(keymap_, keycode)) m.name = name;
    m.repeats = xkb_keymap_key_repeats(keymap_, keycode) != 0;
    // The eight core modifiers come first in every key map, in X's order;
    // the group goes where an X key event has it.
    const auto mods = xkb_state_serialize_mods(state_, XKB_STATE_MODS_EFFECTIVE) & 0xFFu;
    const auto group = xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_EFFECTIVE) & 0x3u;
    // The group takes bits 13 and 14: Shift (1) in the second group (1) gives 0x2001.
    m.xState = std::uint16_t(mods | (group << 13));
    return m;
}

// The compose table's sequences, with the rule the X11 host keeps after a
// dead key (x11::DeadKeySequence): a key that composes nothing with it (a
// digit, an operator, Enter) acts as it would alone and the dead key is
// dropped, rather than make a superscript or be lost; a key that ends no
// sequence acts alone too.
KeyMeaning XkbKeyboard::Press(std::uint32_t keycode) {
    LoadCompose();
    KeyMeaning m = Meaning(keycode);
    if (compose_ && m.looked != XKB_KEY_NoSymbol) {
        using Dead = x11::DeadKeySequence;
        // Modifiers are let past, so Shift can be pressed between a dead key and its letter
        // without dropping the accent.
        if (deadPending_ && !Dead::IsModifier(m.looked) && !Dead::Composes(m.looked)) {
            xkb_compose_state_reset(compose_);
            deadPending_ = false;
        } else if (xkb_compose_state_feed(compose_, m.looked) == XKB_COMPOSE_FEED_ACCEPTED) {
            // Read only after an accepted feed: a modifier is ignored by the compose state, and
            // the old status would otherwise be taken for its own.
            switch (xkb_compose_state_get_status(compose_)) {
                case XKB_COMPOSE_COMPOSING:
                    // A sequence begun by the Compose key leaves this false, so digits and signs
                    // still reach the table there.
                    if (Dead::IsDeadKey(m.looked)) deadPending_ = true;
                    m.composing = true;
                    return m;
                case XKB_COMPOSE_COMPOSED: {
                    char buffer[64] = {};
                    const int n = xkb_compose_state_get_utf8(compose_, buffer, sizeof buffer);
                    // The count is the full length even when the buffer cut the text short, so it
                    // is capped at the 63 bytes that fit before the zero.
                    if (n > 0) m.text.assign(buffer, std::size_t(std::min<int>(n, int(sizeof buffer) - 1)));
                    const xkb_keysym_t sym = xkb_compose_state_get_one_sym(compose_);
                    // A sequence may yield a keysym with no string of its own.
                    if (m.text.empty() && sym != XKB_KEY_NoSymbol) m.text = Utf8Of(sym);
                    m.composed = true;
                    // Without the reset the finished status would linger into the next key.
                    xkb_compose_state_reset(compose_);
                    deadPending_ = false;
                    return m;
                }
                case XKB_COMPOSE_CANCELLED:
                    // The sequence is dropped, but the key that broke it goes on to give its own
                    // text below.
                    xkb_compose_state_reset(compose_);
                    deadPending_ = false;
                    break;
                case XKB_COMPOSE_NOTHING: break;
            }
        }
    }
    char buffer[64] = {};
    // Ctrl is applied here, so Ctrl+C gives the control character 0x03 and not "c".
    const int n = xkb_state_key_get_utf8(state_, keycode, buffer, sizeof buffer);
    if (n > 0) m.text.assign(buffer, std::size_t(std::min<int>(n, int(sizeof buffer) - 1)));
    return m;
}

// Does not feed the compose state, which would count the key twice; `text` stays empty.
KeyMeaning XkbKeyboard::Release(std::uint32_t keycode) const { return Meaning(keycode); }

}  // namespace platform::wayland
