/*
 * Translates one accessibility event into the bus messages that announce it. SignalsFor sends
 * announcements to AnnouncementSignals and the other kinds to SignalFor, and both build their
 * messages through EventSignal. Names and descriptions are read from the tree during the call, so
 * the source must still be in the tree when it is made.
 */
#include "atspi/AtspiEvents.h"

#include "atspi/AtspiText.h"

namespace atspi {

namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kWindowEvents = "org.a11y.atspi.Event.Window";

// The argument list has one shape for all events here: a detail string, two numbers, a variant and
// an empty property dictionary. Only the first four vary, and their meaning depends on the member.
BusMessage EventSignal(a11y::Id source, const char* interface, const char* member, std::string_view detail, int one,
                       int two, Value any) {
    return BusMessage::Signal(PathOf(source), interface, member,
                              {Value::String(detail), Value::Int32(one), Value::Int32(two),
                               Value::Variant(std::move(any)), Value::Array("{sv}", {})});
}

std::optional<BusMessage> SignalFor(const a11y::Event& e, const a11y::AccessibleTree& tree,
                                    const AtspiObjects& objects) {
    using K = a11y::Event::Kind;
    switch (e.kind) {
        case K::Announcement: break;
        case K::ChildAdded:
        case K::ChildRemoved:
            // The first number is the child's index and the variant refers to the child: one added
            // at index 2 gives "add", 2, 0 and its reference.
            return EventSignal(e.source, kObjectEvents, "ChildrenChanged", e.kind == K::ChildAdded ? "add" : "remove",
                               e.index, 0, objects.Ref(e.child));
        case K::StateChanged:
            // StateName is empty for a state without a row in kStates; such a change is dropped,
            // as it has no name to send.
            if (StateName(e.state).empty()) return std::nullopt;
            return EventSignal(e.source, kObjectEvents, "StateChanged", StateName(e.state), e.on ? 1 : 0, 0,
                               Value::Int32(0));
        case K::NameChanged:
            return EventSignal(e.source, kObjectEvents, "PropertyChange", "accessible-name", 0, 0,
                               Value::String(tree.Name(e.source)));
        case K::TextRemoved:
        case K::TextInserted:
            return EventSignal(e.source, kObjectEvents, "TextChanged", e.kind == K::TextInserted ? "insert" : "delete",
                               0, CharacterCount(e.text), Value::String(e.text));
        case K::WindowCreated:
        case K::WindowDestroyed:
        case K::WindowActivated:
        case K::WindowDeactivated: {
            const char* member = e.kind == K::WindowCreated     ? "Create"
                                 : e.kind == K::WindowDestroyed ? "Destroy"
                                 : e.kind == K::WindowActivated ? "Activate"
                                                                : "Deactivate";
            return EventSignal(e.source, kWindowEvents, member, "", 0, 0, Value::String(tree.Name(e.source)));
        }
    }
    return std::nullopt;
}

// The focused object's description changes to the news and back at once.
// Screen readers speak a description change of the object with the focus
// and nothing about the text of others; the pair leaves the tree as it was
// for whoever reads it later.
std::vector<BusMessage> AnnouncementSignals(const a11y::Event& e, const a11y::AccessibleTree& tree) {
    std::vector<BusMessage> signals;
    // The news is carried by e.child, so with the application itself there, or with no text,
    // nothing is sent.
    if (e.child == a11y::kApplication || e.text.empty()) return signals;
    // The order matters: the tree's own description goes last, so a listener that remembers the
    // latest value ends up with the real one.
    for (const std::string& description : {e.text, tree.Description(e.child)})
        signals.push_back(EventSignal(e.child, kObjectEvents, "PropertyChange", "accessible-description", 0, 0,
                                      Value::String(description)));
    return signals;
}

}  // namespace

std::vector<BusMessage> SignalsFor(const a11y::Event& e, const a11y::AccessibleTree& tree,
                                   const AtspiObjects& objects) {
    if (e.kind == a11y::Event::Kind::Announcement) return AnnouncementSignals(e, tree);
    std::vector<BusMessage> signals;
    if (auto signal = SignalFor(e, tree, objects)) signals.push_back(std::move(*signal));
    return signals;
}

}  // namespace atspi
