#pragma once
// The dialog keys of a form: the keyboard interface's stages before a key
// reaches the focused control.  Each returns true when it took the message.

#include "platform/forms/FormMessage.h"

namespace platform {

class Form;

// Key-downs: Tab and Shift+Tab among tab stops (not with Ctrl or Alt); the
// arrows through the focus order, tab stop or not (not with Alt); Enter
// clicks the focused button (no modifier); Escape clicks the Cancel button
// (no modifier).
bool ProcessDialogKey(Form& form, const KeyMessage& key);

// Characters, with or without Alt (Alt+Space excepted): a visible, enabled
// button whose accelerator letter matches, without case, is clicked.
bool ProcessDialogChar(Form& form, const CharMessage& ch);

}  // namespace platform
