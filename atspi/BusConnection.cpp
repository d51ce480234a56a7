/*
 * Carries BusMessage values over a private libdbus connection. On the way out, Build makes a
 * libdbus message and AppendValue writes each argument; one argument that cannot be written drops
 * the whole message. On the way in, Read copies the header, has FewValues measure the arguments,
 * and only then copies them with ReadValue. OpenSession and OpenAddress set the size limits before
 * handing over a connection. Call blocks for its answer, while Send, Pump and Take let a loop move
 * traffic without waiting for a reply. Only a pointer to the DBusLibrary is kept, so the library
 * must outlive the connection.
 */
#include "atspi/BusConnection.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace atspi {

namespace {

// Frees a DBusError's strings on every path out.
struct ErrorScope {
    const DBusLibrary& lib;
    DBusError error;
    explicit ErrorScope(const DBusLibrary& l) : lib(l) { lib.dbus_error_init(&error); }
    ~ErrorScope() { lib.dbus_error_free(&error); }
    // The name stays null until libdbus reports a failure, which makes this the test for calls
    // that return nothing, as in AddMatch.
    bool Set() const { return error.name != nullptr; }
    std::string Text() const {
        return std::string(error.name ? error.name : "") + (error.message ? std::string(": ") + error.message : "");
    }
};

// libdbus ends the process on a string that is not UTF-8: such bytes are
// sent as U+FFFD.
std::string ValidUtf8(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length; 0 marks a byte that cannot begin a character,
        // such as a stray continuation byte.
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the string is refused, and so is a NUL, which would end
        // the text early once it is passed as a C string.
        bool ok = n > 0 && i + n <= s.size() && b != 0;
        std::uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are refused too.
        static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 AF decodes to 0x2F, below the 0x80 a two-byte form must reach, so it is refused and
        // each of its two bytes becomes a U+FFFD.
        if (ok && (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) ok = false;
        if (ok) {
            out.append(s, i, n);
            i += n;
        } else {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so a good character right after a broken lead byte
            // survives: E2 41 becomes U+FFFD and "A".
            ++i;
        }
    }
    return out;
}

// An object path: "/" or "/"-separated elements of [A-Za-z0-9_].
bool ValidPath(const std::string& p) {
    if (p.empty() || p[0] != '/') return false;
    if (p.size() == 1) return true;
    // With the root path accepted above, a final slash can only mean an empty last element. The
    // loop catches empty elements in the middle, as in "/a//b".
    if (p.back() == '/') return false;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '/') {
            if (p[i - 1] == '/') return false;
        } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

// A number in the wire type of its D-Bus type.
template <class Wire>
bool AppendBasic(const DBusLibrary& lib, DBusMessageIter* to, int type, Wire n) {
    // libdbus reads as many bytes behind the pointer as the D-Bus type calls for, so Wire must
    // have exactly that type's size.
    return lib.dbus_message_iter_append_basic(to, type, &n);
}

// Writes one value, calling itself for what a container holds. False means the message may be
// partly written and must be dropped, as Build does.
bool AppendValue(const DBusLibrary& lib, DBusMessageIter* to, const Value& v) {
    using T = Value::Type;
    const std::int64_t n = v.Int();
    switch (v.GetType()) {
        case T::Byte: return AppendBasic(lib, to, DBUS_TYPE_BYTE, static_cast<unsigned char>(n));
        // The wire type is named because a C++ bool would be deduced here, and libdbus reads a
        // boolean as a four-byte dbus_bool_t.
        case T::Bool: return AppendBasic<dbus_bool_t>(lib, to, DBUS_TYPE_BOOLEAN, n != 0);
        case T::Int16: return AppendBasic(lib, to, DBUS_TYPE_INT16, static_cast<dbus_int16_t>(n));
        case T::UInt16: return AppendBasic(lib, to, DBUS_TYPE_UINT16, static_cast<dbus_uint16_t>(n));
        case T::Int32: return AppendBasic(lib, to, DBUS_TYPE_INT32, static_cast<dbus_int32_t>(n));
        case T::UInt32: return AppendBasic(lib, to, DBUS_TYPE_UINT32, static_cast<dbus_uint32_t>(n));
        case T::Int64: return AppendBasic(lib, to, DBUS_TYPE_INT64, static_cast<dbus_int64_t>(n));
        case T::UInt64: return AppendBasic(lib, to, DBUS_TYPE_UINT64, static_cast<dbus_uint64_t>(n));
        case T::Double: return AppendBasic(lib, to, DBUS_TYPE_DOUBLE, v.Float());
        case T::String:
        case T::ObjectPath:
        case T::Signature: {
            const int type = v.GetType() == T::String       ? DBUS_TYPE_STRING
                             : v.GetType() == T::ObjectPath ? DBUS_TYPE_OBJECT_PATH
                                                            : DBUS_TYPE_SIGNATURE;
            // Bad text can be mended with U+FFFD, but a mended path would name a different object,
            // so the value is refused instead.
            if (type == DBUS_TYPE_OBJECT_PATH && !ValidPath(v.Str())) return false;
            const std::string text = type == DBUS_TYPE_STRING ? ValidUtf8(v.Str()) : v.Str();
            const char* s = text.c_str();
            // For text, libdbus wants the address of the char pointer. It copies the characters,
            // so the local string need only last through the call.
            return lib.dbus_message_iter_append_basic(to, type, &s);
        }
        case T::Array:
        case T::Struct:
        case T::Variant:
        case T::DictEntry: {
            int type = DBUS_TYPE_STRUCT;
            std::string signature;
            if (v.GetType() == T::Array) {
                type = DBUS_TYPE_ARRAY;
                // The element type comes from the array itself, not from its first item, so an
                // empty array still has a type on the wire.
                signature = v.ElementSignature();
            } else if (v.GetType() == T::Variant) {
                type = DBUS_TYPE_VARIANT;
                // A variant holds exactly one value, whose signature has to be known before the
                // container is opened.
                if (v.Items().size() != 1) return false;
                signature = v.Items()[0].SignatureText();
            } else if (v.GetType() == T::DictEntry) {
                type = DBUS_TYPE_DICT_ENTRY;
            }
            DBusMessageIter inner;
            // libdbus wants a contained signature for arrays and variants, and null for structs
            // and dict entries, whose types follow from what is appended.
            if (!lib.dbus_message_iter_open_container(to, type, signature.empty() ? nullptr : signature.c_str(),
                                                      &inner))
                return false;
            for (const Value& item : v.Items()) {
                // libdbus aborts the process on an element of the wrong type.
                if (v.GetType() == T::Array && item.SignatureText() != signature) {
                    lib.dbus_message_iter_abandon_container_if_open(to, &inner);
                    return false;
                }
                if (!AppendValue(lib, &inner, item)) {
                    // An opened container must be closed or abandoned before its parent is used
                    // again. Each level of the recursion abandons its own on the way out.
                    lib.dbus_message_iter_abandon_container_if_open(to, &inner);
                    return false;
                }
            }
            return lib.dbus_message_iter_close_container(to, &inner);
        }
    }
    return false;
}

// Reads the value under the iterator without moving past it; the caller advances. A type not
// listed here becomes a default Value.
Value ReadValue(const DBusLibrary& lib, DBusMessageIter* from) {
    const int type = lib.dbus_message_iter_get_arg_type(from);
    DBusBasicValue basic;
    std::memset(&basic, 0, sizeof basic);
    switch (type) {
        case DBUS_TYPE_BYTE:
            lib.dbus_message_iter_get_basic(from, &basic);
            return Value::Integer(Value::Type::Byte, basic.byt);
        case DBUS_TYPE_BOOLEAN: lib.dbus_message_iter_get_basic(from, &basic); return Value::Bool(basic.bool_val != 0);
        case DBUS_TYPE_INT16:
            lib.dbus_message_iter_get_basic(from, &basic);
            return Value::Integer(Value::Type::Int16, basic.i16);
        case DBUS_TYPE_UINT16:
            lib.dbus_message_iter_get_basic(from, &basic);
            return Value::Integer(Value::Type::UInt16, basic.u16);
        case DBUS_TYPE_INT32: lib.dbus_message_iter_get_basic(from, &basic); return Value::Int32(basic.i32);
        case DBUS_TYPE_UINT32: lib.dbus_message_iter_get_basic(from, &basic); return Value::UInt32(basic.u32);
        case DBUS_TYPE_INT64:
            lib.dbus_message_iter_get_basic(from, &basic);
            return Value::Integer(Value::Type::Int64, basic.i64);
        case DBUS_TYPE_UINT64:
            lib.dbus_message_iter_get_basic(from, &basic);
            // The 64 bits are kept in a signed number, so the largest unsigned value is held as
            // -1; the cast in AppendValue turns it back.
            return Value::Integer(Value::Type::UInt64, static_cast<std::int64_t>(basic.u64));
        case DBUS_TYPE_DOUBLE: lib.dbus_message_iter_get_basic(from, &basic); return Value::Double(basic.dbl);
        case DBUS_TYPE_STRING:
        case DBUS_TYPE_OBJECT_PATH:
        case DBUS_TYPE_SIGNATURE: {
            lib.dbus_message_iter_get_basic(from, &basic);
            const Value::Type t = type == DBUS_TYPE_STRING        ? Value::Type::String
                                  : type == DBUS_TYPE_OBJECT_PATH ? Value::Type::ObjectPath
                                                                  : Value::Type::Signature;
            return Value::Text(t, basic.str ? basic.str : "");
        }
        case DBUS_TYPE_ARRAY:
        case DBUS_TYPE_STRUCT:
        case DBUS_TYPE_VARIANT:
        case DBUS_TYPE_DICT_ENTRY: {
            DBusMessageIter inner;
            lib.dbus_message_iter_recurse(from, &inner);
            std::vector<Value> items;
            // libdbus has checked the message: nesting is bounded by the protocol.
            while (lib.dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_INVALID) {
                items.push_back(ReadValue(lib, &inner));
                lib.dbus_message_iter_next(&inner);
            }
            if (type == DBUS_TYPE_STRUCT) return Value::Struct(std::move(items));
            if (type == DBUS_TYPE_VARIANT) return items.size() == 1 ? Value::Variant(std::move(items[0])) : Value();
            if (type == DBUS_TYPE_DICT_ENTRY)
                return items.size() == 2 ? Value::Entry(std::move(items[0]), std::move(items[1])) : Value();
            // The signature is asked of the array, not of its items, so an empty array keeps its
            // element type. For "a{sv}" the element part is "{sv}".
            char* signature = lib.dbus_message_iter_get_signature(from);
            // The array's own signature, "a" and then its elements'.
            std::string element = signature && signature[0] == 'a' ? signature + 1 : "";
            // libdbus allocated this string, so it has to go back through the library's own free
            // function.
            if (signature) lib.dbus_free(signature);
            return Value::Array(element, std::move(items));
        }
        default: return Value();
    }
}

// Whether the values from `it` on hold no array and, with everything inside
// them, at most `budget` values: walked before anything is read, so that
// what a message costs is known before any of it is copied (a value read
// costs some 80 bytes, one on the wire as little as one).
bool FewValues(const DBusLibrary& lib, DBusMessageIter* it, bool arrays, int& budget) {
    // The budget is shared by reference through the recursion, and a container counts as well as
    // its contents. With a budget of 3, a string and a struct of two integers need 1 + 1 + 2 = 4,
    // so the walk stops at the second integer.
    for (int type; (type = lib.dbus_message_iter_get_arg_type(it)) != DBUS_TYPE_INVALID;
         lib.dbus_message_iter_next(it)) {
        // The array switch is passed down unchanged, so an array inside a struct or a variant is
        // refused just like one at the top.
        if ((type == DBUS_TYPE_ARRAY && !arrays) || --budget < 0) return false;
        if (type == DBUS_TYPE_ARRAY || type == DBUS_TYPE_STRUCT || type == DBUS_TYPE_VARIANT ||
            type == DBUS_TYPE_DICT_ENTRY) {
            DBusMessageIter inner;
            lib.dbus_message_iter_recurse(it, &inner);
            if (!FewValues(lib, &inner, arrays, budget)) return false;
        }
    }
    return true;
}

std::string OrEmpty(const char* s) { return s ? s : ""; }

// Before the connection reads anything of its own.
void Limit(const DBusLibrary& lib, DBusConnection* c) {
    // The first limit bounds a single message, and a larger one makes libdbus drop the connection.
    // The second bounds the received messages still held, so they must be released for reading to
    // go on.
    lib.dbus_connection_set_max_message_size(c, BusConnection::kMaxMessageBytes);
    lib.dbus_connection_set_max_received_size(c, BusConnection::kMaxReceivedBytes);
}

}  // namespace

// Takes over the caller's reference to the connection, which must already be registered with the
// bus, or there is no unique name to store.
BusConnection::BusConnection(const DBusLibrary& lib, DBusConnection* c) : lib_(&lib), connection_(c) {
    // A bus that goes away is the thread's business, never the process's end.
    lib_->dbus_connection_set_exit_on_disconnect(connection_, false);
    uniqueName_ = OrEmpty(lib_->dbus_bus_get_unique_name(connection_));
}

BusConnection::~BusConnection() {
    // A private connection has to be closed before its last reference goes; libdbus does not close
    // it by itself.
    lib_->dbus_connection_close(connection_);
    lib_->dbus_connection_unref(connection_);
}

std::unique_ptr<BusConnection> BusConnection::OpenSession(const DBusLibrary& lib, std::string& error) {
    ErrorScope e(lib);
    // This call both connects and registers, so no separate register step follows as it does in
    // OpenAddress.
    DBusConnection* c = lib.dbus_bus_get_private(DBUS_BUS_SESSION, &e.error);
    if (!c) {
        error = "no session bus: " + e.Text();
        return nullptr;
    }
    Limit(lib, c);
    return std::unique_ptr<BusConnection>(new BusConnection(lib, c));
}

std::unique_ptr<BusConnection> BusConnection::OpenAddress(const DBusLibrary& lib, const std::string& address,
                                                          std::string& error) {
    ErrorScope e(lib);
    DBusConnection* c = lib.dbus_connection_open_private(address.c_str(), &e.error);
    if (!c) {
        error = "bus not reached: " + e.Text();
        return nullptr;
    }
    // Registering waits for the bus's answer and so reads from the other side; the limits have to
    // be in force by then.
    Limit(lib, c);
    if (!lib.dbus_bus_register(c, &e.error)) {
        error = "bus refused us: " + e.Text();
        // No BusConnection owns the connection yet, so its destructor cannot do this cleanup.
        lib.dbus_connection_close(c);
        lib.dbus_connection_unref(c);
        return nullptr;
    }
    return std::unique_ptr<BusConnection>(new BusConnection(lib, c));
}

int BusConnection::Fd() const {
    int fd = -1;
    // Not every transport has a descriptor to give; callers must be ready for -1.
    if (!lib_->dbus_connection_get_unix_fd(connection_, &fd)) return -1;
    return fd;
}

bool BusConnection::Connected() const { return lib_->dbus_connection_get_is_connected(connection_); }

// Returns a message the caller must unref, or null if any part could not be built.
DBusMessage* BusConnection::Build(const BusMessage& m) const {
    DBusMessage* out = nullptr;
    switch (m.kind) {
        case BusMessage::Kind::MethodCall:
            // An empty destination or interface is passed as null, libdbus's form for "not given";
            // an empty string is not a valid name there.
            out = lib_->dbus_message_new_method_call(
                m.destination.empty() ? nullptr : m.destination.c_str(), m.path.c_str(),
                m.interface.empty() ? nullptr : m.interface.c_str(), m.member.c_str());
            // Without this, the bus may launch a service to own the destination name just to
            // deliver the call.
            if (out && m.noAutoStart) lib_->dbus_message_set_auto_start(out, false);
            break;
        case BusMessage::Kind::Signal:
            out = lib_->dbus_message_new_signal(m.path.c_str(), m.interface.c_str(), m.member.c_str());
            break;
        case BusMessage::Kind::Reply:
        case BusMessage::Kind::Error:
            // The answer is built from the stored serial and destination, since the libdbus
            // message of the call has been released by Take.
            out = lib_->dbus_message_new(m.kind == BusMessage::Kind::Reply ? DBUS_MESSAGE_TYPE_METHOD_RETURN
                                                                           : DBUS_MESSAGE_TYPE_ERROR);
            if (!out) break;
            // An answer is never answered itself, so the flag is set on replies and errors alike.
            lib_->dbus_message_set_no_reply(out, true);
            // The reply serial is what lets the caller match this answer to its call. The error
            // name is set only for errors, and a failure in any of these drops the message.
            if (!lib_->dbus_message_set_reply_serial(out, m.replySerial) ||
                (!m.destination.empty() && !lib_->dbus_message_set_destination(out, m.destination.c_str())) ||
                (m.kind == BusMessage::Kind::Error && !lib_->dbus_message_set_error_name(out, m.errorName.c_str()))) {
                lib_->dbus_message_unref(out);
                return nullptr;
            }
            break;
    }
    if (!out) return nullptr;
    DBusMessageIter it;
    lib_->dbus_message_iter_init_append(out, &it);
    for (const Value& v : m.args) {
        if (!AppendValue(*lib_, &it, v)) {
            // A half-filled message is thrown away, so the receiver never sees a call or reply
            // with arguments missing from its end.
            lib_->dbus_message_unref(out);
            return nullptr;
        }
    }
    return out;
}

BusMessage BusConnection::Read(DBusMessage* m) const {
    BusMessage in;
    switch (lib_->dbus_message_get_type(m)) {
        case DBUS_MESSAGE_TYPE_METHOD_RETURN: in.kind = BusMessage::Kind::Reply; break;
        case DBUS_MESSAGE_TYPE_ERROR: in.kind = BusMessage::Kind::Error; break;
        case DBUS_MESSAGE_TYPE_SIGNAL: in.kind = BusMessage::Kind::Signal; break;
        default: in.kind = BusMessage::Kind::MethodCall; break;
    }
    in.sender = OrEmpty(lib_->dbus_message_get_sender(m));
    in.path = OrEmpty(lib_->dbus_message_get_path(m));
    in.interface = OrEmpty(lib_->dbus_message_get_interface(m));
    in.member = OrEmpty(lib_->dbus_message_get_member(m));
    in.errorName = OrEmpty(lib_->dbus_message_get_error_name(m));
    in.signature = OrEmpty(lib_->dbus_message_get_signature(m));
    in.serial = lib_->dbus_message_get_serial(m);
    in.replySerial = lib_->dbus_message_get_reply_serial(m);
    in.destination = OrEmpty(lib_->dbus_message_get_destination(m));
    in.noReply = lib_->dbus_message_get_no_reply(m);
    DBusMessageIter it;
    // False here means the message has no arguments, so argsRead keeps its initial value and args
    // stays empty.
    if (!lib_->dbus_message_iter_init(m, &it)) return in;
    // FewValues moves the iterator it is given. Counting on a copy leaves the original at the
    // first argument for the reading loop.
    DBusMessageIter first = it;
    int budget = maxValues_;
    in.argsRead = FewValues(*lib_, &first, arrays_, budget);
    // The header is already filled in, so a message over the limit can still be answered by sender
    // and serial; argsRead is what tells it from one without arguments.
    if (!in.argsRead) return in;
    // The successful init above guarantees a first argument, so the loop reads before it advances.
    do {
        in.args.push_back(ReadValue(*lib_, &it));
    } while (lib_->dbus_message_iter_next(&it));
    return in;
}

std::optional<BusMessage> BusConnection::Call(const BusMessage& call, int timeoutMs, std::string& error) {
    DBusMessage* out = Build(call);
    if (!out) {
        error = "call not built: " + call.member;
        return std::nullopt;
    }
    ErrorScope e(*lib_);
    // Blocks this thread until the answer or the timeout. An error reply also comes back as null
    // with the error filled in, so it ends up in the error text and not as a BusMessage.
    DBusMessage* reply = lib_->dbus_connection_send_with_reply_and_block(connection_, out, timeoutMs, &e.error);
    // Sending does not use up our reference; releasing it before the result is tested covers both
    // outcomes.
    lib_->dbus_message_unref(out);
    if (!reply) {
        error = call.member + ": " + e.Text();
        return std::nullopt;
    }
    BusMessage in = Read(reply);
    lib_->dbus_message_unref(reply);
    return in;
}

bool BusConnection::AddMatch(const std::string& rule, std::string& error) {
    ErrorScope e(*lib_);
    // Because an error is passed, libdbus waits for the bus to accept or refuse the rule; with
    // null it would return at once and a refusal would go unseen.
    lib_->dbus_bus_add_match(connection_, rule.c_str(), &e.error);
    if (e.Set()) {
        error = "match rule refused: " + e.Text();
        return false;
    }
    return true;
}

// True means the message was queued, not that it arrived. The serial is the number a later answer
// carries as its replySerial; it is left untouched when the message cannot be built.
bool BusConnection::Send(const BusMessage& m, std::uint32_t* serial) {
    DBusMessage* out = Build(m);
    if (!out) return false;
    dbus_uint32_t given = 0;
    const bool sent = lib_->dbus_connection_send(connection_, out, &given);
    if (serial) *serial = given;
    lib_->dbus_message_unref(out);
    return sent;
}

bool BusConnection::WantsWrite() const { return lib_->dbus_connection_has_messages_to_send(connection_); }

long BusConnection::OutgoingBytes() const { return lib_->dbus_connection_get_outgoing_size(connection_); }

// The zero timeout does only the reading and writing possible right now. Connected is asked as
// well because libdbus can still report success after a disconnect, while its notice waits in the
// queue.
bool BusConnection::Pump() { return lib_->dbus_connection_read_write(connection_, 0) && Connected(); }

// Hands out one queued message per call, and nullopt once the queue is empty. Popping passes the
// reference to us, so it is released after the copy is made.
std::optional<BusMessage> BusConnection::Take() {
    DBusMessage* m = lib_->dbus_connection_pop_message(connection_);
    if (!m) return std::nullopt;
    BusMessage in = Read(m);
    lib_->dbus_message_unref(m);
    return in;
}

}  // namespace atspi
