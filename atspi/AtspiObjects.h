#pragma once
// The AT-SPI object protocol over the accessible tree: a method call on one
// of our paths becomes its reply, on the GUI thread.  Anything a bus sends
// is outside input: an unknown path is "unknown object", a known object
// that lacks the interface is "unknown interface", a member it lacks is
// "unknown method", arguments of the wrong types are "invalid arguments".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "a11y/AccessibleTree.h"
#include "atspi/BusMessage.h"

namespace atspi {

struct ToolkitInfo {
    std::string name;     // the toolkit's name, as readers see it
    std::string version;  // its version
};

inline constexpr std::string_view kRootPath = "/org/a11y/atspi/accessible/root";
inline constexpr std::string_view kObjectPathPrefix = "/org/a11y/atspi/accessible/";
inline constexpr std::string_view kNullPath = "/org/a11y/atspi/null";
inline constexpr std::string_view kCachePath = "/org/a11y/atspi/cache";

std::string PathOf(a11y::Id id);
// The object a path names (it may no longer exist), or nullopt for a path of no object of ours.
std::optional<a11y::Id> IdOfPath(std::string_view path);

// AT-SPI's numbers for the tree's words.
std::uint32_t AtspiRole(a11y::Role role);
std::string_view RoleName(a11y::Role role);
std::string_view StateName(a11y::State state);

class AtspiObjects {
public:
    AtspiObjects(a11y::AccessibleTree& tree, ToolkitInfo toolkit);

    // Set when the registry accepts us: our name on the bus and the desktop we hang from.
    void SetSession(std::string uniqueName, Value desktop);
    const std::string& UniqueName() const { return uniqueName_; }

    // The reply (or error reply) to a method call.
    BusMessage Handle(const BusMessage& call);
    // A reference to one of our objects.
    Value Ref(a11y::Id id) const;

private:
    struct Interface;
    std::vector<std::string_view> InterfacesOf(a11y::Id id) const;
    std::optional<std::vector<Value>> Property(a11y::Id id, std::string_view interface, std::string_view name) const;
    std::vector<Value> AllProperties(a11y::Id id, std::string_view interface) const;
    BusMessage Properties(a11y::Id id, const BusMessage& call);
    std::optional<std::vector<Value>> Method(a11y::Id id, std::string_view interface, const BusMessage& call,
                                             bool& known, bool& signatureOk);

    // One field of the action whose index is the call's argument; empty for none.
    std::vector<Value> ActionField(a11y::Id id, const std::vector<Value>& args,
                                   std::string a11y::ActionInfo::*field) const;

    a11y::AccessibleTree* tree_;
    ToolkitInfo toolkit_;
    std::string uniqueName_;
    Value desktop_;
    int applicationId_ = 0;
};

}  // namespace atspi
