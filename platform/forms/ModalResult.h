#pragma once
// What ends a modal form's loop, one set for every form of the platform.

namespace platform {

enum class ModalResult {
    None,    // still running (or the form went away under its loop)
    Ok,      // the box's OK button
    Cancel,  // the close box, or Close() on a modal form
};

}  // namespace platform
