#pragma once
// A D-Bus message as plain data, on its way in or out.

#include <cstdint>
#include <string>
#include <vector>

#include "atspi/DBusValue.h"

namespace atspi {

struct BusMessage {
    enum class Kind { MethodCall, Reply, Error, Signal };
    Kind kind = Kind::MethodCall;
    std::string destination;
    std::string sender;
    std::string path;
    std::string interface;
    std::string member;
    std::string errorName;
    std::uint32_t serial = 0;
    std::uint32_t replySerial = 0;
    bool noReply = false;
    // Never start a service to take it (names that are D-Bus activatable).
    bool noAutoStart = false;
    std::vector<Value> args;
    std::string signature;  // as it came in
    // False for one that came in with an array in its arguments, or more
    // values than any call here takes (BusConnection::kMaxValues): reading
    // them would cost far more than their size, so `args` is left empty and
    // only the signature says what came.
    bool argsRead = true;

    static BusMessage Call(std::string destination, std::string path, std::string interface, std::string member,
                           std::vector<Value> args = {}) {
        BusMessage m;
        m.destination = std::move(destination);
        m.path = std::move(path);
        m.interface = std::move(interface);
        m.member = std::move(member);
        m.args = std::move(args);
        return m;
    }
    static BusMessage Signal(std::string path, std::string interface, std::string member, std::vector<Value> args) {
        BusMessage m = Call({}, std::move(path), std::move(interface), std::move(member), std::move(args));
        m.kind = Kind::Signal;
        return m;
    }
    // The answer to `call`: its return values, or an error when errorName is set.
    static BusMessage ReplyTo(const BusMessage& call, std::vector<Value> args) {
        BusMessage m;
        m.kind = Kind::Reply;
        m.destination = call.sender;
        m.replySerial = call.serial;
        m.args = std::move(args);
        return m;
    }
    static BusMessage ErrorTo(const BusMessage& call, std::string name, std::string text) {
        BusMessage m = ReplyTo(call, {Value::String(text)});
        m.kind = Kind::Error;
        m.errorName = std::move(name);
        return m;
    }
};

}  // namespace atspi
