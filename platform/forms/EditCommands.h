#pragma once
// The desktop's keys and buttons for copying and pasting, the same in every
// window: Ctrl+C and Ctrl+Insert copy, Ctrl+V and Shift+Insert paste the
// clipboard, the middle mouse button pastes the primary selection.  A form
// that handles them (Form::OnEditCommand) takes those keys in the loop's
// stage of the dialog keys: they are not translated into characters, and
// the focused control never sees them.

#include <optional>

#include "platform/forms/FormMessage.h"

namespace platform {

enum class EditCommand {
    Copy,
    Paste,           // the clipboard
    PasteSelection,  // the primary selection
};

// The command a key-down stands for, with exactly its modifiers held (Ctrl
// alone, Shift alone); nothing for a key-up.  System (Alt) keys never are.
std::optional<EditCommand> EditCommandOfKey(const KeyMessage& key);

class Form;
// The loop's stage: runs the form's OnEditCommand for such a key-down; true
// when it took the key.
bool ProcessEditCommand(Form& form, const KeyMessage& key);

}  // namespace platform
