/*
 * One constant table ties each key to its name, its typed character and its operation. The two
 * lookups scan that table and give a Key or nothing; RunKey goes the other way, indexing it by the
 * Key's value and passing the caller's sink to the operation.
 */
#include "calc/Keys.h"

#include <array>
#include <cassert>

#include "base/CaseBlind.h"
#include "calc/KeyOperations.h"
#include "numbers/DecimalMark.h"

namespace calc {

namespace {

struct KeyEntry {
    Key key;
    std::string_view name;  // calc-keys' name, lower case
    char character;         // in the key-press table; 0: not there
    void (*operation)(DisplaySink&);
};

// Fixing the digit at compile time gives each digit key a plain function of the table's pointer
// type.
template <char D>
void Digit(DisplaySink& sink) {
    DigitKey(sink, D);
}

// A row's position must equal its Key's value, since EntryOf indexes without searching: Key::Point
// is 10, so its row is the eleventh.
constexpr std::array<KeyEntry, 20> kKeys{{
    {Key::Digit0, "0", '0', Digit<'0'>}, {Key::Digit1, "1", '1', Digit<'1'>}, {Key::Digit2, "2", '2', Digit<'2'>},
    {Key::Digit3, "3", '3', Digit<'3'>}, {Key::Digit4, "4", '4', Digit<'4'>}, {Key::Digit5, "5", '5', Digit<'5'>},
    {Key::Digit6, "6", '6', Digit<'6'>}, {Key::Digit7, "7", '7', Digit<'7'>}, {Key::Digit8, "8", '8', Digit<'8'>},
    {Key::Digit9, "9", '9', Digit<'9'>}, {Key::Point, ".", '.', PointKey},    {Key::Plus, "+", '+', PlusKey},
    {Key::Minus, "-", '-', MinusKey},    {Key::Times, "*", '*', TimesKey},    {Key::Divide, "/", '/', DivideKey},
    {Key::Back, "back", '\b', BackKey},  {Key::Clear, "c", 0, ClearKey},      {Key::ClearEntry, "ce", 0, ClearEntryKey},
    {Key::Sign, "sign", 0, SignKey},     {Key::Enter, "enter", 0, nullptr},
}};

const KeyEntry& EntryOf(Key key) {
    const KeyEntry& e = kKeys[static_cast<std::size_t>(key)];
    assert(e.key == key && "the table is in the order of the enumeration");
    return e;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (const KeyEntry& e : kKeys)
        if (base::SameNameNoCase(e.name, name)) return e.key;
    return std::nullopt;
}

std::optional<Key> KeyFromCharacter(char c) {
    // Rows without a character hold 0, so a NUL would otherwise match Clear, the first of them.
    if (c == 0) return std::nullopt;
    // Where the decimal symbol is a comma, the comma key is where a user
    // looks for it (the point key types it too).
    if (c == ',' && numbers::DecimalMark == ',') return Key::Point;
    for (const KeyEntry& e : kKeys)
        if (e.character == c) return e.key;
    return std::nullopt;
}

void RunKey(Key key, DisplaySink& sink) {
    const KeyEntry& e = EntryOf(key);
    assert(e.operation && "Enter belongs to a window: EnterKey");
    e.operation(sink);
}

}  // namespace calc
