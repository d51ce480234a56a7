#include "platform/forms/EditCommands.h"

#include "platform/forms/Form.h"

namespace platform {

std::optional<EditCommand> EditCommandOfKey(const KeyMessage& key) {
    if (!key.down || key.system) return std::nullopt;
    const std::uint8_t mods = key.modifiers & (kModShift | kModCtrl | kModAlt);
    struct Binding {
        std::uint32_t virtualKey;
        std::uint8_t modifiers;
        EditCommand command;
    };
    static constexpr Binding kBindings[] = {
        {VK_A + ('C' - 'A'), kModCtrl, EditCommand::Copy},
        {VK_INSERT, kModCtrl, EditCommand::Copy},
        {VK_A + ('V' - 'A'), kModCtrl, EditCommand::Paste},
        {VK_INSERT, kModShift, EditCommand::Paste},
    };
    for (const Binding& b : kBindings)
        if (b.virtualKey == key.virtualKey && b.modifiers == mods) return b.command;
    return std::nullopt;
}

bool ProcessEditCommand(Form& form, const KeyMessage& key) {
    if (!form.OnEditCommand) return false;
    const std::optional<EditCommand> command = EditCommandOfKey(key);
    if (!command) return false;
    // A copy: the handler may replace the form's handler while it runs.
    const std::function<void(EditCommand)> handler = form.OnEditCommand;
    handler(*command);
    return true;
}

}  // namespace platform
