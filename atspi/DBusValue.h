#pragma once
// A D-Bus value of any type, as plain data: the GUI thread builds replies and
// reads requests with these, and only the bus thread turns them into the
// library's messages.  An array carries its element signature, so that an
// empty one still has a type.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace atspi {

class Value {
public:
    enum class Type : char {
        Byte = 'y',
        Bool = 'b',
        Int16 = 'n',
        UInt16 = 'q',
        Int32 = 'i',
        UInt32 = 'u',
        Int64 = 'x',
        UInt64 = 't',
        Double = 'd',
        String = 's',
        ObjectPath = 'o',
        Signature = 'g',
        Array = 'a',
        Struct = 'r',
        Variant = 'v',
        DictEntry = 'e',
    };

    Value() : Value(Type::Int32) {}
    static Value Bool(bool b) { return Integer(Type::Bool, b ? 1 : 0); }
    static Value Int16(std::int16_t v) { return Integer(Type::Int16, v); }
    static Value Int32(std::int32_t v) { return Integer(Type::Int32, v); }
    static Value UInt32(std::uint32_t v) { return Integer(Type::UInt32, v); }
    static Value Double(double d);
    static Value String(std::string_view s) { return Text(Type::String, s); }
    static Value Path(std::string_view s) { return Text(Type::ObjectPath, s); }
    static Value Signature(std::string_view s) { return Text(Type::Signature, s); }
    static Value Struct(std::vector<Value> members);
    static Value Array(std::string_view elementSignature, std::vector<Value> elements);
    static Value Variant(Value inner);
    static Value Entry(Value key, Value value);
    // Values of the library's types that carry a number.
    static Value Integer(Type t, std::int64_t v);
    static Value Text(Type t, std::string_view s);

    Type GetType() const { return type_; }
    bool IsBasic() const;
    std::int64_t Int() const { return int_; }
    double Float() const { return double_; }
    const std::string& Str() const { return text_; }
    // Struct members, array elements, the variant's one value, the entry's key and value.
    const std::vector<Value>& Items() const { return items_; }
    // Arrays: the elements' signature.
    const std::string& ElementSignature() const { return text_; }

    std::string SignatureText() const;

private:
    explicit Value(Type t) : type_(t) {}
    Type type_;
    std::int64_t int_ = 0;
    double double_ = 0;
    std::string text_;
    std::vector<Value> items_;
};

// The signature of a list of arguments.
std::string SignatureOf(const std::vector<Value>& values);

// An object reference, as AT-SPI passes them: (bus name, object path).
Value Reference(std::string_view busName, std::string_view path);

}  // namespace atspi
