#include "msaa/MsaaWords.h"

#include <windows.h>
#include <oleacc.h>

#include <cctype>
#include <utility>

namespace msaa {

namespace {

using a11y::Role;
using a11y::State;

struct RoleRow {
    Role role;
    long number;
};
// A window's object is its client area, as a window's own client object is.
constexpr RoleRow kRoles[] = {
    {Role::Application, ROLE_SYSTEM_APPLICATION}, {Role::Frame, ROLE_SYSTEM_CLIENT},
    {Role::Dialog, ROLE_SYSTEM_DIALOG},           {Role::Alert, ROLE_SYSTEM_ALERT},
    {Role::PushButton, ROLE_SYSTEM_PUSHBUTTON},   {Role::Label, ROLE_SYSTEM_STATICTEXT},
    {Role::Image, ROLE_SYSTEM_GRAPHIC},           {Role::Text, ROLE_SYSTEM_TEXT},
};

struct StateRow {
    State state;
    bool when;  // the bit is set when the state is (true) or is not (false) there
    long bit;
};
constexpr StateRow kStates[] = {
    {State::Sensitive, false, STATE_SYSTEM_UNAVAILABLE},
    {State::Focusable, true, STATE_SYSTEM_FOCUSABLE},
    {State::Focused, true, STATE_SYSTEM_FOCUSED},
    {State::Visible, false, STATE_SYSTEM_INVISIBLE},
    {State::Default, true, STATE_SYSTEM_DEFAULT},
    {State::ReadOnly, true, STATE_SYSTEM_READONLY},
};

}  // namespace

long RoleNumber(Role role) {
    for (const RoleRow& row : kRoles)
        if (row.role == role) return row.number;
    return ROLE_SYSTEM_CLIENT;
}

long StateBits(const a11y::StateSet& states) {
    long bits = 0;
    for (const StateRow& row : kStates)
        if (states.Has(row.state) == row.when) bits |= row.bit;
    // Shown but not on the screen: a window hidden behind nothing, minimised.
    if (states.Has(State::Visible) && !states.Has(State::Showing)) bits |= STATE_SYSTEM_OFFSCREEN;
    return bits;
}

std::string ShortcutText(std::string_view binding) {
    std::string text;
    while (!binding.empty() && binding.front() == '<') {
        const std::size_t end = binding.find('>');
        if (end == std::string_view::npos) break;
        text += std::string(binding.substr(1, end - 1)) + "+";
        binding.remove_prefix(end + 1);
    }
    for (char c : binding) text += char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string ActionText(std::string_view action) { return action == "click" ? "Press" : std::string(action); }

}  // namespace msaa
