/*
 * Builds D-Bus values as a tagged tree and derives type signatures from it. Each factory sets the
 * tag and the field that goes with it, children going into items_; SignatureText and SignatureOf
 * then call each other down the tree.
 */
#include "atspi/DBusValue.h"

#include <utility>

namespace atspi {

Value Value::Integer(Type t, std::int64_t v) {
    Value value(t);
    value.int_ = v;
    return value;
}

Value Value::Double(double d) {
    Value value(Type::Double);
    value.double_ = d;
    return value;
}

Value Value::Text(Type t, std::string_view s) {
    Value value(t);
    value.text_ = std::string(s);
    return value;
}

Value Value::Struct(std::vector<Value> members) {
    Value value(Type::Struct);
    value.items_ = std::move(members);
    return value;
}

// The element signature is stored because an empty array has no element to derive it from. The
// elements are not compared with it.
Value Value::Array(std::string_view elementSignature, std::vector<Value> elements) {
    Value value(Type::Array);
    value.text_ = std::string(elementSignature);
    value.items_ = std::move(elements);
    return value;
}

Value Value::Variant(Value inner) {
    Value value(Type::Variant);
    value.items_.push_back(std::move(inner));
    return value;
}

Value Value::Entry(Value key, Value v) {
    Value value(Type::DictEntry);
    value.items_.push_back(std::move(key));
    value.items_.push_back(std::move(v));
    return value;
}

bool Value::IsBasic() const {
    return type_ != Type::Array && type_ != Type::Struct && type_ != Type::Variant && type_ != Type::DictEntry;
}

// A Reference gives "(so)", the form Serve expects back from Embed. A variant is "v" whatever it
// holds, and a basic type's enumerator is itself the signature letter.
std::string Value::SignatureText() const {
    switch (type_) {
        case Type::Array: return "a" + text_;
        case Type::Struct: return "(" + SignatureOf(items_) + ")";
        case Type::DictEntry: return "{" + SignatureOf(items_) + "}";
        case Type::Variant: return "v";
        default: return std::string(1, char(type_));
    }
}

// No values give an empty signature.
std::string SignatureOf(const std::vector<Value>& values) {
    std::string s;
    for (const Value& v : values) s += v.SignatureText();
    return s;
}

Value Reference(std::string_view busName, std::string_view path) {
    return Value::Struct({Value::String(busName), Value::Path(path)});
}

}  // namespace atspi
