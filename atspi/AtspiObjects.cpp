/*
 * Answers the D-Bus calls that screen readers make on the program's accessible objects, building
 * each reply from the tree at the time of the call. Handle turns the call's path into an object
 * id, makes sure the object still exists, and passes the call on to Properties, to a short
 * introspection answer, or to Method, which looks it up in a table of small functions.
 * InterfacesOf decides what an object offers, and the other steps hold to it. SetSession supplies
 * the bus name and the desktop reference that the answers carry, so it belongs before any
 * reference is handed out.
 */
#include "atspi/AtspiObjects.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>

#include "atspi/AtspiText.h"

namespace atspi {

namespace {

using a11y::Id;
using a11y::Role;
using a11y::State;

constexpr std::string_view kAccessible = "org.a11y.atspi.Accessible";
constexpr std::string_view kApplication = "org.a11y.atspi.Application";
constexpr std::string_view kComponent = "org.a11y.atspi.Component";
constexpr std::string_view kAction = "org.a11y.atspi.Action";
constexpr std::string_view kText = "org.a11y.atspi.Text";
constexpr std::string_view kProperties = "org.freedesktop.DBus.Properties";
constexpr std::string_view kIntrospectable = "org.freedesktop.DBus.Introspectable";

constexpr std::string_view kUnknownObject = "org.freedesktop.DBus.Error.UnknownObject";
constexpr std::string_view kUnknownInterface = "org.freedesktop.DBus.Error.UnknownInterface";
constexpr std::string_view kUnknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr std::string_view kUnknownProperty = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr std::string_view kInvalidArgs = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr std::string_view kReadOnly = "org.freedesktop.DBus.Error.PropertyReadOnly";

constexpr std::string_view kAtspiVersion = "2.1";

// The protocol's coordinate kinds.
enum Coords : std::int64_t { kScreen = 0, kWindow = 1, kParent = 2 };

// Number and name stand in one row, so that GetRole and GetRoleName cannot disagree about an
// object.
struct RoleRow {
    Role role;
    std::uint32_t number;
    std::string_view name;
};
// A role without a row here is answered as number 0 and the name "unknown", so a role added to the
// tree needs a row as well.
constexpr std::array kRoles{
    RoleRow{Role::Application, 75, "application"},
    RoleRow{Role::Frame, 23, "frame"},
    RoleRow{Role::Dialog, 16, "dialog"},
    RoleRow{Role::Alert, 2, "alert"},
    RoleRow{Role::PushButton, 43, "push button"},
    RoleRow{Role::Label, 29, "label"},
    RoleRow{Role::Image, 27, "image"},
    RoleRow{Role::Text, 61, "text"},
};

// The number is the state's bit position in the 64-bit set GetState sends, so it has to stay below
// 64: it also picks one of two words there.
struct StateRow {
    State state;
    std::uint32_t number;
    std::string_view name;
};
constexpr std::array kStates{
    StateRow{State::Active, 1, "active"},        StateRow{State::Enabled, 8, "enabled"},
    StateRow{State::Focusable, 11, "focusable"}, StateRow{State::Focused, 12, "focused"},
    StateRow{State::Modal, 16, "modal"},         StateRow{State::Sensitive, 24, "sensitive"},
    StateRow{State::Showing, 25, "showing"},     StateRow{State::SingleLine, 26, "single-line"},
    StateRow{State::Visible, 30, "visible"},     StateRow{State::Default, 39, "default"},
    StateRow{State::ReadOnly, 43, "read-only"},
};

// The element type is spelled out because an empty array still carries its signature on the bus,
// and there is no element to take it from.
Value EmptyAttributes() { return Value::Array("{ss}", {}); }

// One struct of four integers, as GetExtents answers. The Text extents calls answer the same four
// numbers as separate values instead, so this does not serve them.
Value Box(int x, int y, int w, int h) {
    return Value::Struct({Value::Int32(x), Value::Int32(y), Value::Int32(w), Value::Int32(h)});
}

}  // namespace

// IdOfPath is the way back: what is written here, a plain decimal number after the prefix, is the
// one form it accepts for an object other than the application.
std::string PathOf(Id id) {
    if (id == a11y::kApplication) return std::string(kRootPath);
    return std::string(kObjectPathPrefix) + std::to_string(id);
}

std::optional<Id> IdOfPath(std::string_view path) {
    if (path == kRootPath) return a11y::kApplication;
    if (!path.starts_with(kObjectPathPrefix)) return std::nullopt;
    const std::string_view digits = path.substr(kObjectPathPrefix.size());
    // Digits only, no sign, no leading zero, no overflow: one path per object.
    if (digits.empty() || digits[0] == '0') return std::nullopt;
    Id id = 0;
    // The parse stops quietly at the first character that does not belong to a number, so the end
    // is compared too: "12x" would otherwise name object 12. A number too large for an Id shows in
    // ec.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return id;
}

// Falls back to 0, the protocol's invalid role, when the table has no row for the role.
std::uint32_t AtspiRole(Role role) {
    for (const RoleRow& r : kRoles)
        if (r.role == role) return r.number;
    return 0;
}

std::string_view RoleName(Role role) {
    for (const RoleRow& r : kRoles)
        if (r.role == role) return r.name;
    return "unknown";
}

// A state without a row gives an empty name here, and GetState, which walks the same table, leaves
// it out of its bits.
std::string_view StateName(State state) {
    for (const StateRow& s : kStates)
        if (s.state == state) return s.name;
    return "";
}

// The tree is held by pointer, so it has to outlive this object. Until SetSession is called, the
// desktop is the null reference, and that is what the application gives as its parent.
AtspiObjects::AtspiObjects(a11y::AccessibleTree& tree, ToolkitInfo toolkit)
    : tree_(&tree), toolkit_(std::move(toolkit)), desktop_(Reference("", kNullPath)) {}

// The unique name goes into each reference built from here on. References sent earlier do not
// change, so a new connection needs this call before it answers anything.
void AtspiObjects::SetSession(std::string uniqueName, Value desktop) {
    uniqueName_ = std::move(uniqueName);
    desktop_ = std::move(desktop);
}

// A reference is a bus name together with a path: the path alone would not tell a reader which
// program on the bus to ask.
Value AtspiObjects::Ref(Id id) const { return Reference(uniqueName_, PathOf(id)); }

// The order counts: Handle searches the interfaces in this order when a call names none, so
// Accessible comes first. Action and Text depend on what the tree says now, so the list is worked
// out anew for each call and the same object may offer more or less later.
std::vector<std::string_view> AtspiObjects::InterfacesOf(Id id) const {
    std::vector<std::string_view> list{kAccessible};
    // The application is no rectangle on the screen, so it offers no Component, and calls for its
    // extents or position are refused as an unknown interface.
    if (id == a11y::kApplication) {
        list.push_back(kApplication);
        return list;
    }
    list.push_back(kComponent);
    if (!tree_->Actions(id).empty()) list.push_back(kAction);
    if (tree_->HasText(id)) list.push_back(kText);
    return list;
}

// --- properties ----------------------------------------------------------------

std::optional<std::vector<Value>> AtspiObjects::Property(Id id, std::string_view interface,
                                                         std::string_view name) const {
    // The result is the bare value in a vector of one; the callers wrap it in the variant the bus
    // expects. An empty optional means there is no such property. Whether the object offers the
    // interface is not looked at here, so callers check that first.
    if (interface == kAccessible) {
        if (name == "Name") return std::vector{Value::String(tree_->Name(id))};
        if (name == "Description") return std::vector{Value::String(tree_->Description(id))};
        if (name == "Parent") {
            // An object without a parent in the tree answers with the desktop, which joins the
            // program's own tree to the one readers walk from the top.
            const auto parent = tree_->Parent(id);
            return std::vector{parent ? Ref(*parent) : desktop_};
        }
        if (name == "ChildCount") return std::vector{Value::Int32(int(tree_->Children(id).size()))};
        if (name == "Locale") return std::vector{Value::String("")};
        if (name == "AccessibleId") return std::vector{Value::String("")};
        return std::nullopt;
    }
    if (interface == kApplication) {
        if (name == "ToolkitName") return std::vector{Value::String(toolkit_.name)};
        if (name == "Version") return std::vector{Value::String(toolkit_.version)};
        if (name == "AtspiVersion") return std::vector{Value::String(kAtspiVersion)};
        if (name == "Id") return std::vector{Value::Int32(applicationId_)};
        return std::nullopt;
    }
    if (interface == kAction) {
        if (name == "NActions") return std::vector{Value::Int32(int(tree_->Actions(id).size()))};
        return std::nullopt;
    }
    if (interface == kText) {
        if (name == "CharacterCount") return std::vector{Value::Int32(CharacterCount(tree_->Text(id)))};
        // No caret position is offered: -1 here goes with SetCaretOffset, which is refused.
        if (name == "CaretOffset") return std::vector{Value::Int32(-1)};
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<Value> AtspiObjects::AllProperties(Id id, std::string_view interface) const {
    // GetAll finds its properties through this list, while Get asks Property directly. A property
    // added there needs a row here too, and the array's count raised, or GetAll will leave it out
    // without any error.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kNames{{
        {kAccessible, "Name"},
        {kAccessible, "Description"},
        {kAccessible, "Parent"},
        {kAccessible, "ChildCount"},
        {kAccessible, "Locale"},
        {kAccessible, "AccessibleId"},
        {kApplication, "ToolkitName"},
        {kApplication, "Version"},
        {kApplication, "AtspiVersion"},
        {kApplication, "Id"},
        {kAction, "NActions"},
        {kText, "CharacterCount"},
        {kText, "CaretOffset"},
    }};
    std::vector<Value> entries;
    for (const auto& [owner, name] : kNames) {
        if (owner != interface) continue;
        if (auto v = Property(id, interface, name))
            entries.push_back(Value::Entry(Value::String(name), Value::Variant(std::move((*v)[0]))));
    }
    // An interface without properties, such as Component, gives an empty dictionary and not an
    // error. The caller has already refused interfaces the object does not offer.
    return {Value::Array("{sv}", std::move(entries))};
}

// Serves Get, GetAll and Set. Each checks the interface before the property, so the error names
// the first thing that is wrong.
BusMessage AtspiObjects::Properties(Id id, const BusMessage& call) {
    const std::vector<std::string_view> interfaces = InterfacesOf(id);
    auto offered = [&](const std::string& name) {
        return std::find(interfaces.begin(), interfaces.end(), name) != interfaces.end();
    };
    const auto& a = call.args;
    // Testing the signature together with the member is what allows a[0] and a[1] to be read
    // without counting the arguments; a call with any other signature falls through to the errors
    // at the end.
    if (call.member == "Get" && call.signature == "ss") {
        if (!offered(a[0].Str())) return BusMessage::ErrorTo(call, std::string(kUnknownInterface), a[0].Str());
        auto v = Property(id, a[0].Str(), a[1].Str());
        if (!v) return BusMessage::ErrorTo(call, std::string(kUnknownProperty), a[1].Str());
        return BusMessage::ReplyTo(call, {Value::Variant(std::move((*v)[0]))});
    }
    if (call.member == "GetAll" && call.signature == "s") {
        if (!offered(a[0].Str())) return BusMessage::ErrorTo(call, std::string(kUnknownInterface), a[0].Str());
        return BusMessage::ReplyTo(call, AllProperties(id, a[0].Str()));
    }
    if (call.member == "Set" && call.signature == "ssv") {
        if (!offered(a[0].Str())) return BusMessage::ErrorTo(call, std::string(kUnknownInterface), a[0].Str());
        // The registry numbers the applications it knows.
        if (a[0].Str() == kApplication && a[1].Str() == "Id") {
            // The value of a Set comes inside a variant, whose single item is the value meant. One
            // that holds no items is taken as it stands, and the type test below then judges
            // either.
            const Value& v = a[2].Items().empty() ? a[2] : a[2].Items()[0];
            if (v.GetType() != Value::Type::Int32) return BusMessage::ErrorTo(call, std::string(kInvalidArgs), "Id");
            applicationId_ = int(v.Int());
            return BusMessage::ReplyTo(call, {});
        }
        // Apart from the application's Id nothing can be set. Asking Property first tells a name
        // that does not exist from one that exists but is read-only.
        if (!Property(id, a[0].Str(), a[1].Str()))
            return BusMessage::ErrorTo(call, std::string(kUnknownProperty), a[1].Str());
        return BusMessage::ErrorTo(call, std::string(kReadOnly), a[1].Str());
    }
    // A known member gets this far when its signature did not match above, so the caller hears
    // that the arguments are wrong and not that the method is missing.
    if (call.member == "Get" || call.member == "GetAll" || call.member == "Set")
        return BusMessage::ErrorTo(call, std::string(kInvalidArgs), call.member + " takes other arguments");
    return BusMessage::ErrorTo(call, std::string(kUnknownMethod), "unknown method " + call.member);
}

// --- methods -------------------------------------------------------------------

struct AtspiObjects::Interface {
    // Despite the type's name, a row is one method of an interface. Its function runs after the
    // call's signature has been found equal to the row's, so it may index its arguments without
    // checking how many there are.
    std::string_view interface;
    std::string_view member;
    std::string_view signature;
    std::function<std::vector<Value>(AtspiObjects&, Id, const std::vector<Value>&)> run;
};

namespace {

// Extents in the coordinates asked for: the screen's, the window's, or the parent's.
std::optional<platform::Rect> ExtentsIn(const a11y::AccessibleTree& tree, Id id, std::int64_t coords) {
    // The tree gives screen coordinates; any coordinate kind other than window or parent leaves
    // them so. Otherwise the origin moves and the size stays: an object at 130,250 in a window at
    // 100,200 lies at 30,50 in that window.
    auto r = tree.Extents(id);
    if (!r) return std::nullopt;
    std::optional<Id> relativeTo;
    if (coords == kParent) {
        relativeTo = tree.Parent(id);
    } else if (coords == kWindow) {
        // The window: the ancestor just below the application.
        for (std::optional<Id> at = id; at && *at != a11y::kApplication; at = tree.Parent(*at)) relativeTo = at;
    }
    // A window asked for in window coordinates is measured against itself and comes out at 0,0. If
    // the object measured against has no extents, the screen coordinates stand.
    if (relativeTo) {
        if (const auto origin = tree.Extents(*relativeTo)) {
            r->left -= origin->left;
            r->top -= origin->top;
        }
    }
    return r;
}

// A piece of text as the Text getters answer it: the text and where it lies.
std::vector<Value> PieceReply(const TextPiece& p) {
    // Three separate reply values, not a struct, and in the order readers expect: text, start,
    // end.
    return {Value::String(p.text), Value::Int32(p.start), Value::Int32(p.end)};
}

}  // namespace

// Looks the call up in the table and runs it. An empty result has two meanings, which the flags
// tell apart: with known unset this interface has no such method, and with known set but
// signatureOk unset the method exists and takes other arguments. The flags are only ever set here,
// never cleared, so the caller starts them at false.
std::optional<std::vector<Value>> AtspiObjects::Method(Id id, std::string_view interface, const BusMessage& call,
                                                       bool& known, bool& signatureOk) {
    using Args = const std::vector<Value>&;
    using V = std::vector<Value>;
    // What cannot be done to the program's objects (moving, resizing,
    // selecting text) is answered "no".
    constexpr auto kRefused = [](AtspiObjects&, Id, Args) { return V{Value::Bool(false)}; };
    // Built at the first call and then shared by all objects of this class. That is why the
    // functions capture nothing and get the object they work for as an argument.
    static const std::vector<Interface> kMethods{
        // Accessible
        {kAccessible, "GetChildAtIndex", "i",
         [](AtspiObjects& s, Id id, Args a) {
             const std::vector<Id> children = s.tree_->Children(id);
             const std::int64_t i = a[0].Int();
             // An index out of range is answered with the null reference and not with an error;
             // the test also comes before the conversion to an unsigned index, which would make a
             // negative one huge.
             if (i < 0 || i >= std::int64_t(children.size())) return V{Reference("", kNullPath)};
             return V{s.Ref(children[std::size_t(i)])};
         }},
        {kAccessible, "GetChildren", "",
         [](AtspiObjects& s, Id id, Args) {
             std::vector<Value> refs;
             for (Id child : s.tree_->Children(id)) refs.push_back(s.Ref(child));
             return V{Value::Array("(so)", std::move(refs))};
         }},
        {kAccessible, "GetIndexInParent", "",
         [](AtspiObjects& s, Id id, Args) { return V{Value::Int32(s.tree_->IndexInParent(id))}; }},
        {kAccessible, "GetRelationSet", "", [](AtspiObjects&, Id, Args) { return V{Value::Array("(ua(so))", {})}; }},
        {kAccessible, "GetRole", "",
         [](AtspiObjects& s, Id id, Args) { return V{Value::UInt32(AtspiRole(s.tree_->RoleOf(id)))}; }},
        {kAccessible, "GetRoleName", "",
         [](AtspiObjects& s, Id id, Args) { return V{Value::String(RoleName(s.tree_->RoleOf(id)))}; }},
        {kAccessible, "GetLocalizedRoleName", "",
         [](AtspiObjects& s, Id id, Args) { return V{Value::String(RoleName(s.tree_->RoleOf(id)))}; }},
        {kAccessible, "GetState", "",
         [](AtspiObjects& s, Id id, Args) {
             const a11y::StateSet states = s.tree_->States(id);
             // The set travels as two 32-bit words, the low one first. Default is number 39: 39 /
             // 32 is 1 and 39 % 32 is 7, so it is bit 7 of the second word, while Enabled, number
             // 8, is bit 8 of the first.
             std::uint32_t words[2] = {0, 0};
             for (const StateRow& row : kStates)
                 if (states.Has(row.state)) words[row.number / 32] |= 1u << (row.number % 32);
             return V{Value::Array("u", {Value::UInt32(words[0]), Value::UInt32(words[1])})};
         }},
        {kAccessible, "GetAttributes", "",
         [](AtspiObjects& s, Id, Args) {
             return V{Value::Array("{ss}", {Value::Entry(Value::String("toolkit"), Value::String(s.toolkit_.name))})};
         }},
        {kAccessible, "GetApplication", "", [](AtspiObjects& s, Id, Args) { return V{s.Ref(a11y::kApplication)}; }},
        {kAccessible, "GetInterfaces", "",
         [](AtspiObjects& s, Id id, Args) {
             std::vector<Value> names;
             for (std::string_view name : s.InterfacesOf(id)) names.push_back(Value::String(name));
             return V{Value::Array("s", std::move(names))};
         }},
        // Application
        {kApplication, "GetLocale", "u", [](AtspiObjects&, Id, Args) { return V{Value::String("C")}; }},
        // Empty: readers talk to us through the accessibility bus, not directly.
        {kApplication, "GetApplicationBusAddress", "", [](AtspiObjects&, Id, Args) { return V{Value::String("")}; }},
        // Component
        {kComponent, "Contains", "iiu",
         [](AtspiObjects& s, Id id, Args a) {
             // The rectangle is brought to the caller's coordinates, so the point can be used as
             // given. An object without extents contains no point.
             const auto r = ExtentsIn(*s.tree_, id, a[2].Int());
             return V{Value::Bool(r && r->Contains({int(a[0].Int()), int(a[1].Int())}))};
         }},
        {kComponent, "GetAccessibleAtPoint", "iiu",
         [](AtspiObjects& s, Id id, Args a) {
             std::int64_t x = a[0].Int();
             std::int64_t y = a[1].Int();
             // Made a screen point first, in 64 bits: the caller's point may be any int.
             const auto screen = s.tree_->Extents(id);
             const auto asked = ExtentsIn(*s.tree_, id, a[2].Int());
             if (screen && asked) {
                 // The same corner in two coordinate kinds gives the shift between them. With the
                 // object at 130,250 on the screen and at 30,50 in its window, the point 35,60
                 // moves by 100,200 to 135,260. For screen coordinates the shift is zero.
                 x += std::int64_t(screen->left) - asked->left;
                 y += std::int64_t(screen->top) - asked->top;
             }
             // Narrowing a sum that no longer fits an int could turn a far-off point into one over
             // some other object, so such a point is answered as hitting nothing.
             constexpr auto kFits = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
             const auto hit = kFits(x) && kFits(y) ? s.tree_->ChildAtPoint(id, {int(x), int(y)}) : std::nullopt;
             return V{hit ? s.Ref(*hit) : Reference("", kNullPath)};
         }},
        {kComponent, "GetExtents", "u",
         [](AtspiObjects& s, Id id, Args a) {
             // An object without extents is answered with a default rectangle, so the reply keeps
             // its shape and the reader gets no error.
             const auto r = ExtentsIn(*s.tree_, id, a[0].Int()).value_or(platform::Rect{});
             return V{Box(r.left, r.top, r.width, r.height)};
         }},
        {kComponent, "GetPosition", "u",
         [](AtspiObjects& s, Id id, Args a) {
             const auto r = ExtentsIn(*s.tree_, id, a[0].Int()).value_or(platform::Rect{});
             return V{Value::Int32(r.left), Value::Int32(r.top)};
         }},
        {kComponent, "GetSize", "",
         [](AtspiObjects& s, Id id, Args) {
             const auto r = s.tree_->Extents(id).value_or(platform::Rect{});
             return V{Value::Int32(r.width), Value::Int32(r.height)};
         }},
        // Windows are on the window layer (7), controls on the widget layer (3).
        {kComponent, "GetLayer", "",
         [](AtspiObjects& s, Id id, Args) {
             // A window is known by having the application as its parent. An object with no parent
             // at all does not compare equal and counts as a control.
             return V{Value::UInt32(s.tree_->Parent(id) == a11y::kApplication ? 7 : 3)};
         }},
        {kComponent, "GetMDIZOrder", "", [](AtspiObjects&, Id, Args) { return V{Value::Int16(-1)}; }},
        {kComponent, "GrabFocus", "",
         [](AtspiObjects& s, Id id, Args) { return V{Value::Bool(s.tree_->GrabFocus(id))}; }},
        {kComponent, "GetAlpha", "", [](AtspiObjects&, Id, Args) { return V{Value::Double(1.0)}; }},
        {kComponent, "ScrollTo", "u", kRefused},
        {kComponent, "ScrollToPoint", "uii", kRefused},
        {kComponent, "SetExtents", "iiiiu", kRefused},
        {kComponent, "SetPosition", "iiu", kRefused},
        {kComponent, "SetSize", "ii", kRefused},
        // Action
        {kAction, "GetActions", "",
         [](AtspiObjects& s, Id id, Args) {
             std::vector<Value> rows;
             for (const a11y::ActionInfo& a : s.tree_->Actions(id))
                 rows.push_back(
                     Value::Struct({Value::String(a.name), Value::String(a.description), Value::String(a.keyBinding)}));
             return V{Value::Array("(sss)", std::move(rows))};
         }},
        {kAction, "GetName", "i",
         [](AtspiObjects& s, Id id, Args a) { return s.ActionField(id, a, &a11y::ActionInfo::name); }},
        {kAction, "GetLocalizedName", "i",
         [](AtspiObjects& s, Id id, Args a) { return s.ActionField(id, a, &a11y::ActionInfo::name); }},
        {kAction, "GetDescription", "i",
         [](AtspiObjects& s, Id id, Args a) { return s.ActionField(id, a, &a11y::ActionInfo::description); }},
        {kAction, "GetKeyBinding", "i",
         [](AtspiObjects& s, Id id, Args a) { return s.ActionField(id, a, &a11y::ActionInfo::keyBinding); }},
        {kAction, "DoAction", "i",
         [](AtspiObjects& s, Id id, Args a) {
             // The range is tested before the index is narrowed to int. Whether there is an action
             // of that number is left to the tree, whose answer becomes the reply.
             const std::int64_t i = a[0].Int();
             return V{Value::Bool(i >= 0 && i <= 0x7fffffff && s.tree_->DoAction(id, int(i)))};
         }},
        // Text
        {kText, "GetText", "ii",
         [](AtspiObjects& s, Id id, Args a) {
             // The offsets are handed on as they came; what a start or end outside the text means
             // is settled in TextRange.
             return V{Value::String(TextRange(s.tree_->Text(id), int(a[0].Int()), int(a[1].Int())))};
         }},
        {kText, "GetCharacterAtOffset", "i",
         [](AtspiObjects& s, Id id, Args a) {
             return V{Value::Int32(CharacterAt(s.tree_->Text(id), int(a[0].Int())))};
         }},
        {kText, "GetStringAtOffset", "iu",
         [](AtspiObjects& s, Id id, Args a) {
             return PieceReply(StringAt(s.tree_->Text(id), int(a[0].Int()), Granularity(a[1].Int())));
         }},
        {kText, "GetTextAtOffset", "iu",
         [](AtspiObjects& s, Id id, Args a) {
             // The last argument picks the piece relative to the offset: 0 for the one at it, and
             // in the two methods below -1 for the one before and 1 for the one after.
             return PieceReply(TextAtOffset(s.tree_->Text(id), int(a[0].Int()), Boundary(a[1].Int()), 0));
         }},
        {kText, "GetTextBeforeOffset", "iu",
         [](AtspiObjects& s, Id id, Args a) {
             return PieceReply(TextAtOffset(s.tree_->Text(id), int(a[0].Int()), Boundary(a[1].Int()), -1));
         }},
        {kText, "GetTextAfterOffset", "iu",
         [](AtspiObjects& s, Id id, Args a) {
             return PieceReply(TextAtOffset(s.tree_->Text(id), int(a[0].Int()), Boundary(a[1].Int()), 1));
         }},
        // Characters are not placed one by one: each has the whole object's box.
        {kText, "GetCharacterExtents", "iu",
         [](AtspiObjects& s, Id id, Args a) {
             const auto r = ExtentsIn(*s.tree_, id, a[1].Int()).value_or(platform::Rect{});
             return V{Value::Int32(r.left), Value::Int32(r.top), Value::Int32(r.width), Value::Int32(r.height)};
         }},
        {kText, "GetRangeExtents", "iiu",
         [](AtspiObjects& s, Id id, Args a) {
             // The start and end of the range play no part: any range, even an empty one, gets the
             // box of the whole object.
             const auto r = ExtentsIn(*s.tree_, id, a[2].Int()).value_or(platform::Rect{});
             return V{Value::Int32(r.left), Value::Int32(r.top), Value::Int32(r.width), Value::Int32(r.height)};
         }},
        {kText, "GetOffsetAtPoint", "iiu", [](AtspiObjects&, Id, Args) { return V{Value::Int32(-1)}; }},
        {kText, "GetNSelections", "", [](AtspiObjects&, Id, Args) { return V{Value::Int32(0)}; }},
        {kText, "GetSelection", "i",
         [](AtspiObjects&, Id, Args) {
             // Nothing can be selected, so every selection number gets the empty range 0 to 0, in
             // keeping with the count of 0 above.
             return V{Value::Int32(0), Value::Int32(0)};
         }},
        {kText, "AddSelection", "ii", kRefused},
        {kText, "RemoveSelection", "i", kRefused},
        {kText, "SetSelection", "iii", kRefused},
        {kText, "SetCaretOffset", "i", kRefused},
        {kText, "GetAttributes", "i",
         [](AtspiObjects& s, Id id, Args) {
             // The whole text is one run without attributes, from 0 to its length, whatever offset
             // was asked for. A reader that steps from run to run therefore reaches the end after
             // one.
             return V{EmptyAttributes(), Value::Int32(0), Value::Int32(CharacterCount(s.tree_->Text(id)))};
         }},
        {kText, "GetAttributeRun", "ib",
         [](AtspiObjects& s, Id id, Args) {
             return V{EmptyAttributes(), Value::Int32(0), Value::Int32(CharacterCount(s.tree_->Text(id)))};
         }},
        {kText, "GetDefaultAttributes", "", [](AtspiObjects&, Id, Args) { return V{EmptyAttributes()}; }},
        {kText, "GetDefaultAttributeSet", "", [](AtspiObjects&, Id, Args) { return V{Value::Array("s", {})}; }},
    };
    for (const Interface& m : kMethods) {
        if (m.interface != interface || m.member != call.member) continue;
        known = true;
        // The table has one row for each interface and member, so a signature that differs here
        // settles the matter and there is no other form of the method to look for.
        if (call.signature != m.signature) return std::nullopt;
        signatureOk = true;
        return m.run(*this, id, call.args);
    }
    return std::nullopt;
}

// The pointer to member lets the name, description and key binding getters share one range check.
// An index without an action gives an empty string and not an error.
std::vector<Value> AtspiObjects::ActionField(Id id, const std::vector<Value>& args,
                                             std::string a11y::ActionInfo::*field) const {
    const std::vector<a11y::ActionInfo> actions = tree_->Actions(id);
    const std::int64_t index = args[0].Int();
    if (index < 0 || index >= std::int64_t(actions.size())) return {Value::String("")};
    return {Value::String(actions[std::size_t(index)].*field)};
}

// Every way through ends in exactly one message, a reply or an error. The checks run from the
// outside in: the path, the object, the interface, the member and last the arguments.
BusMessage AtspiObjects::Handle(const BusMessage& call) {
    // Readers ask for a cache of the whole tree first; an empty one makes
    // them ask each object, which is what keeps every answer current.
    if (call.path == kCachePath) {
        // Though the array is empty, its full element signature has to be there, since a reader
        // unpacks the reply by its type.
        if (call.interface == "org.a11y.atspi.Cache" && call.member == "GetItems" && call.signature.empty())
            return BusMessage::ReplyTo(call, {Value::Array("((so)(so)(so)iiassusau)", {})});
        return BusMessage::ErrorTo(call, std::string(kUnknownMethod), "unknown method " + call.member);
    }
    const std::optional<Id> id = IdOfPath(call.path);
    // A well-formed path can still name an object that has since gone, for a reader may hold on to
    // references; both cases give the same error. Past this point the tree can be asked about the
    // id.
    if (!id || !tree_->Exists(*id))
        return BusMessage::ErrorTo(call, std::string(kUnknownObject), "unknown object " + call.path);
    // Properties and Introspectable are served before the interface check below because
    // InterfacesOf does not list them; further down they would be refused as unknown.
    if (call.interface == kProperties) return Properties(*id, call);
    if (call.interface == kIntrospectable) {
        if (call.member != "Introspect")
            return BusMessage::ErrorTo(call, std::string(kUnknownMethod), "unknown method " + call.member);
        std::string xml = "<node>";
        // The description names the interfaces without their methods or properties, and lists what
        // this object offers now, so a label without actions shows no Action.
        for (std::string_view name : InterfacesOf(*id)) xml += "<interface name=\"" + std::string(name) + "\"/>";
        xml += "</node>";
        return BusMessage::ReplyTo(call, {Value::String(xml)});
    }
    const std::vector<std::string_view> interfaces = InterfacesOf(*id);
    std::vector<std::string_view> searched;
    // D-Bus lets a call leave its interface out. All the object's interfaces are then searched in
    // order, while a named one is searched alone and has to be among those offered.
    if (call.interface.empty()) {
        searched = interfaces;
    } else if (std::find(interfaces.begin(), interfaces.end(), call.interface) != interfaces.end()) {
        searched.push_back(call.interface);
    } else {
        return BusMessage::ErrorTo(call, std::string(kUnknownInterface), "unknown interface " + call.interface);
    }
    bool known = false;
    for (std::string_view interface : searched) {
        bool signatureOk = false;
        auto reply = Method(*id, interface, call, known, signatureOk);
        if (reply) return BusMessage::ReplyTo(call, std::move(*reply));
        // A method found with other arguments ends the search, even if a later interface has one
        // of the same name. GetAttributes is in both Accessible and Text: called without an
        // interface it means Accessible's, which takes no arguments, so the Text one has to be
        // asked for by its interface.
        if (known && !signatureOk)
            return BusMessage::ErrorTo(call, std::string(kInvalidArgs),
                                       call.member + " does not take \"" + call.signature + "\"");
    }
    return BusMessage::ErrorTo(call, std::string(kUnknownMethod), "unknown method " + call.member);
}

}  // namespace atspi
