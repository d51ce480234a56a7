// Reading a form's layout resource.
//
// The schema, as resources/calculator.toml and resources/main.toml use it:
//
//   [form]                          required, once
//   name           = "Calculator"   required; an identifier
//   caption        = "Form1"        optional; without it the title shows the name
//   left, top      = 288, 75        required; outer position in screen pixels
//   client_width   = 140            required; client size in pixels at design size
//   client_height  = 289            required
//   border         = "single"       "single" (fixed) or "sizeable"; default "single"
//   system_menu, minimize_box, maximize_box = true        default true
//   color          = "#0000FF"      "#RRGGBB" or a system colour name (below)
//   font           = { family = "Arial Black", height = 11, bold = false, color = "#000000" }
//   key_preview    = true           default false
//   design_ppi     = 96             density the layout was made at; default 96
//   design_text_height = 15         height of "0" in the form font at design time;
//                                   absent (0) when the layout was made without one
//   horz_scrollbar = false          default true
//   auto_scroll    = false          default true
//   on_create      = "FormCreate"   handler name
//
//   [[control]]                     any number, in creation order
//   name, kind                      required; kind "button", "label", "picture" or "display"
//   left, top, width, height        required; client pixels at design size
//   caption        = "&C"           button caption, label text, display text
//   tab_order      = 12             default -1: not in the focus order
//   tab_stop, visible, enabled, cancel, default, read_only, transparent   booleans
//   on_click, on_key_press          handler names
//   font           = { ... }        the control's own font, as the form's
//   color          = "3dlight"      background
//   alignment      = "right"        "left", "center" or "right"; default "left"
//   max_length     = 10             display: characters it holds, 0 = unlimited
//   align          = "top"          docked to the top edge ("none": not docked)
//   border         = "sunken"       "sunken" or "none"
//   picture        = "x.bmp"        resource name of a bitmap
//   accessible_name = "ON / OFF"    what a screen reader calls the control where
//                                   its caption or picture does not say it in words
//
// A font table takes family and height (pixels, both required), bold and color.
// System colour names: btnface, btnhighlight, btnshadow, 3ddkshadow, 3dlight,
// window, windowtext, btntext, graytext.
//
// Every key is checked: a key this schema does not know, a key that does not
// apply to the control's kind (picture: pictures only; caption and font: not
// pictures; cancel, default, on_click, on_key_press: buttons only; tab_order
// and tab_stop: buttons and displays; color and alignment: labels and
// displays; max_length, read_only and border: displays only; align and
// transparent: labels only), a value of the wrong type or outside its range,
// an unknown kind or enumeration value, a missing required key and a control
// name used twice (compared without case, as component names are) are reading
// errors that name the line and the key.  A misspelt key silently ignored
// would give a window that looks almost right, which is harder to notice than
// an error at start-up.
//
// Layouts can come from a folder given at run time, so the text is bounded
// too: at most 4 MiB, nested at most 32 levels (LayoutPrecheck.h), at most
// 10000 controls and font heights of 512 pixels (WindowLimits.h); values
// echoed in a message are cut after 64 bytes.

#include "platform/layout/FormLayout.h"

// The parser without its own assertions, as Debian builds the library: a few
// malformed layouts trip one (FormLayoutParse.GarbageNeverCrashes), and past
// it the parser goes on to report its error, safely, as the sanitizer build
// (where the parser is compiled in and checked too) shows.
//
// The fuzz build checks every one instead, the assumptions among them: with
// NDEBUG the parser hands those to clang as __builtin_assume, which no
// sanitizer sees, and text that breaks one is text the checks before the
// parser must refuse.
#ifdef CALC_TOML_CHECKED
#undef NDEBUG
#include <cstdio>
#include <cstdlib>
#define TOML_ASSERT(expr) \
    ((expr) ? static_cast<void>(0) : (std::fprintf(stderr, "toml++ assertion failed: %s\n", #expr), std::abort()))
#else
#define TOML_ASSERT(expr) static_assert(true)
#endif
#include <toml++/toml.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <new>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/CaseBlind.h"
#include "base/EchoedText.h"
#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/LayoutPrecheck.h"
#include "platform/layout/ReadError.h"
#include "platform/layout/Resources.h"
#include "platform/layout/WindowLimits.h"

static_assert(TOML_EXCEPTIONS, "the layout reader relies on toml::parse throwing toml::parse_error");

namespace platform {
namespace {

// Geometry stays well inside int so that the scaling arithmetic, which adds
// left and width before scaling, can never overflow.
constexpr std::int64_t kCoordinateLimit = 32767;
constexpr std::int64_t kFontHeightLimit = kMaxFontHeight;
constexpr std::int64_t kDensityLimit = 10000;

[[noreturn]] void Fail(std::string_view source, std::int64_t line, const std::string& what) {
    ThrowReadError(source, line, what);
}

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

const char* TypeName(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a number with a fraction";
        case toml::node_type::boolean: return "a boolean";
        case toml::node_type::date:
        case toml::node_type::time:
        case toml::node_type::date_time: return "a date or time";
        case toml::node_type::none: break;
    }
    return "nothing";
}

bool IsIdentifier(std::string_view s) {
    if (s.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!letter(s.front())) return false;
    for (char c : s)
        if (!letter(c) && !digit(c)) return false;
    return true;
}

template <typename T>
using Choices = std::initializer_list<std::pair<std::string_view, T>>;

// Reads the values of one table (the form, a control, a font), each error
// naming the table as `owner` ("control Button1").
class ValueReader {
public:
    ValueReader(std::string_view source, std::string owner) : source_(source), owner_(std::move(owner)) {}

    const std::string& Owner() const { return owner_; }

    [[noreturn]] void Fail(const toml::node& node, const std::string& what) const {
        platform::Fail(source_, LineOf(node), what);
    }

    std::string Prop(std::string_view key) const { return "property '" + base::Echoed(key) + "' of " + owner_; }

    [[noreturn]] void WrongType(std::string_view key, const toml::node& node, const char* wanted) const {
        Fail(node, Prop(key) + " must be " + wanted + ", not " + TypeName(node));
    }

    int Int(std::string_view key, const toml::node& node, std::int64_t min, std::int64_t max) const {
        const auto* v = node.as_integer();
        if (!v) WrongType(key, node, "an integer");
        const std::int64_t value = v->get();
        if (value < min || value > max)
            Fail(node, Prop(key) + " is " + std::to_string(value) + ", outside " + std::to_string(min) + ".." +
                           std::to_string(max));
        return static_cast<int>(value);
    }

    int Coordinate(std::string_view key, const toml::node& node) const {
        return Int(key, node, -kCoordinateLimit, kCoordinateLimit);
    }
    int Extent(std::string_view key, const toml::node& node) const { return Int(key, node, 0, kCoordinateLimit); }

    bool Bool(std::string_view key, const toml::node& node) const {
        const auto* v = node.as_boolean();
        if (!v) WrongType(key, node, "true or false");
        return v->get();
    }

    std::string String(std::string_view key, const toml::node& node) const {
        const auto* v = node.as_string();
        if (!v) WrongType(key, node, "a string");
        return v->get();
    }

    std::string Handler(std::string_view key, const toml::node& node) const {
        std::string name = String(key, node);
        if (!IsIdentifier(name))
            Fail(node, Prop(key) + " is '" + base::Echoed(name) + "', which is not a handler name");
        return name;
    }

    template <typename T>
    T Enum(std::string_view key, const toml::node& node, Choices<T> choices) const {
        const std::string text = String(key, node);
        std::string expected;
        for (const auto& [name, value] : choices) {
            if (name == text) return value;
            if (!expected.empty()) expected += ", ";
            expected += "\"" + std::string(name) + "\"";
        }
        Fail(node, Prop(key) + " has the unknown value '" + base::Echoed(text) + "' (expected " + expected + ")");
    }

    Color ColorValue(std::string_view key, const toml::node& node) const {
        const std::string text = String(key, node);
        if (auto c = ParseColor(text)) return *c;
        Fail(node, Prop(key) + " is '" + base::Echoed(text) + "', neither \"#RRGGBB\" nor a system colour name");
    }

    FontLayout Font(std::string_view key, const toml::node& node) const;

private:
    static std::optional<Color> ParseColor(std::string_view text) {
        if (text.size() == 7 && text[0] == '#') {
            std::uint8_t channel[3];
            for (int i = 0; i < 3; ++i) {
                int value = 0;
                for (char c : text.substr(1 + 2 * i, 2)) {
                    int digit;
                    if (c >= '0' && c <= '9')
                        digit = c - '0';
                    else if (c >= 'a' && c <= 'f')
                        digit = c - 'a' + 10;
                    else if (c >= 'A' && c <= 'F')
                        digit = c - 'A' + 10;
                    else
                        return std::nullopt;
                    value = value * 16 + digit;
                }
                channel[i] = static_cast<std::uint8_t>(value);
            }
            return Color{channel[0], channel[1], channel[2]};
        }
        static const std::map<std::string_view, Color> kSystem = {
            {"btnface", SystemColors::kBtnFace},       {"btnhighlight", SystemColors::kBtnHighlight},
            {"btnshadow", SystemColors::kBtnShadow},   {"3ddkshadow", SystemColors::k3DDkShadow},
            {"3dlight", SystemColors::k3DLight},       {"window", SystemColors::kWindow},
            {"windowtext", SystemColors::kWindowText}, {"btntext", SystemColors::kBtnText},
            {"graytext", SystemColors::kGrayText},
        };
        auto it = kSystem.find(text);
        if (it == kSystem.end()) return std::nullopt;
        return it->second;
    }

    std::string_view source_;
    std::string owner_;
};

using Key = std::string_view;
using Node = toml::node;

// One property of a table: its key and how its value lands in the target.
// The tables are static and hold plain functions: a layout is read every
// time a window is created, and building closures per control was a third
// of the reading time.
// The control kinds a property applies to, as bits; a form's and a font's
// properties apply to every table they are read from.
enum KindBits : unsigned {
    kButton = 1u << static_cast<int>(ControlKind::Button),
    kLabel = 1u << static_cast<int>(ControlKind::Label),
    kPicture = 1u << static_cast<int>(ControlKind::Picture),
    kDisplay = 1u << static_cast<int>(ControlKind::Display),
    kAnyKind = kButton | kLabel | kPicture | kDisplay,
};

const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button: return "a button";
        case ControlKind::Label: return "a label";
        case ControlKind::Picture: return "a picture";
        case ControlKind::Display: return "a display";
    }
    return "a control";
}

template <typename Target>
struct Property {
    Key key;
    void (*read)(const ValueReader&, Key, const Node&, Target&);
    unsigned kinds = kAnyKind;
};

// Reads every key of `table` through `properties`, refusing the keys they do
// not name and, for a control of `kind`, those that do not apply to it (a
// picture on a button does nothing, which is as easy to miss as a misspelt
// key); then checks that each of `required` was there.
template <typename Target>
void ReadTable(const ValueReader& reader, const toml::table& table, std::span<const Property<Target>> properties,
               std::initializer_list<Key> required, Target& target, std::optional<ControlKind> kind = std::nullopt) {
    for (const auto& [key, node] : table) {
        const Property<Target>* match = nullptr;
        for (const auto& p : properties)
            if (p.key == key.str()) match = &p;
        if (!match) reader.Fail(node, "unknown property '" + base::Echoed(key.str()) + "' in " + reader.Owner());
        if (kind && (match->kinds & (1u << static_cast<int>(*kind))) == 0)
            reader.Fail(node, "property '" + std::string(match->key) + "' does not apply to " + KindName(*kind) + " (" +
                                  reader.Owner() + ")");
        match->read(reader, match->key, node, target);
    }
    for (Key key : required)
        if (!table.contains(key))
            reader.Fail(table, reader.Owner() + " lacks the required property '" + std::string(key) + "'");
}

constexpr Property<FontLayout> kFontProperties[] = {
    {"family", [](const ValueReader& r, Key k, const Node& n, FontLayout& f) { f.family = r.String(k, n); }},
    {"height", [](const ValueReader& r, Key k, const Node& n,
                  FontLayout& f) { f.pixelHeight = r.Int(k, n, 1, kFontHeightLimit); }},
    {"bold", [](const ValueReader& r, Key k, const Node& n, FontLayout& f) { f.bold = r.Bool(k, n); }},
    {"color", [](const ValueReader& r, Key k, const Node& n, FontLayout& f) { f.color = r.ColorValue(k, n); }},
};

FontLayout ValueReader::Font(Key key, const Node& node) const {
    const auto* table = node.as_table();
    if (!table) WrongType(key, node, "a table");
    const ValueReader inner(source_, std::string(key) + " of " + owner_);
    FontLayout font;
    ReadTable<FontLayout>(inner, *table, kFontProperties, {"family", "height"}, font);
    return font;
}

constexpr Property<FormLayout> kFormProperties[] = {
    {"name",
     [](const ValueReader& r, Key k, const Node& n, FormLayout& f) {
         f.name = r.String(k, n);
         if (!IsIdentifier(f.name)) r.Fail(n, "the form's name '" + base::Echoed(f.name) + "' is not an identifier");
     }},
    {"caption", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.caption = r.String(k, n); }},
    {"left", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.position.x = r.Coordinate(k, n); }},
    {"top", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.position.y = r.Coordinate(k, n); }},
    {"client_width",
     [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.clientSize.width = r.Extent(k, n); }},
    {"client_height",
     [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.clientSize.height = r.Extent(k, n); }},
    {"border",
     [](const ValueReader& r, Key k, const Node& n, FormLayout& f) {
         f.border = r.Enum<BorderStyle>(k, n, {{"single", BorderStyle::Single}, {"sizeable", BorderStyle::Sizeable}});
     }},
    {"system_menu", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.systemMenu = r.Bool(k, n); }},
    {"minimize_box", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.minimizeBox = r.Bool(k, n); }},
    {"maximize_box", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.maximizeBox = r.Bool(k, n); }},
    {"color", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.color = r.ColorValue(k, n); }},
    {"font", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.font = r.Font(k, n); }},
    {"key_preview", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.keyPreview = r.Bool(k, n); }},
    {"design_ppi", [](const ValueReader& r, Key k, const Node& n,
                      FormLayout& f) { f.designPixelsPerInch = r.Int(k, n, 1, kDensityLimit); }},
    {"design_text_height", [](const ValueReader& r, Key k, const Node& n,
                              FormLayout& f) { f.designTextHeight = r.Int(k, n, 1, kFontHeightLimit); }},
    {"horz_scrollbar",
     [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.horzScrollBarVisible = r.Bool(k, n); }},
    {"auto_scroll", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.autoScroll = r.Bool(k, n); }},
    {"on_create", [](const ValueReader& r, Key k, const Node& n, FormLayout& f) { f.onCreate = r.Handler(k, n); }},
};

void ReadForm(std::string_view source, const toml::table& table, FormLayout& form) {
    const ValueReader r(source, "the form");
    ReadTable<FormLayout>(r, table, kFormProperties, {"name", "left", "top", "client_width", "client_height"}, form);
}

constexpr Property<ControlLayout> kControlProperties[] = {
    {"name", [](const ValueReader&, Key, const Node&, ControlLayout&) {}},  // read first, by ReadControl
    {"kind",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.kind = r.Enum<ControlKind>(k, n,
                                      {{"button", ControlKind::Button},
                                       {"label", ControlKind::Label},
                                       {"picture", ControlKind::Picture},
                                       {"display", ControlKind::Display}});
     }},
    {"left", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.bounds.left = r.Coordinate(k, n); }},
    {"top", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.bounds.top = r.Coordinate(k, n); }},
    {"width", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.bounds.width = r.Extent(k, n); }},
    {"height", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.bounds.height = r.Extent(k, n); }},
    {"caption", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.caption = r.String(k, n); },
     kButton | kLabel | kDisplay},
    {"tab_order",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.tabOrder = r.Int(k, n, -1, kCoordinateLimit);
     },
     kButton | kDisplay},
    {"tab_stop", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.tabStop = r.Bool(k, n); },
     kButton | kDisplay},
    {"visible", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.visible = r.Bool(k, n); }},
    {"accessible_name",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.accessibleName = r.String(k, n); }},
    {"enabled", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.enabled = r.Bool(k, n); }},
    {"cancel", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.cancel = r.Bool(k, n); }, kButton},
    {"default", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.isDefault = r.Bool(k, n); },
     kButton},
    {"on_click", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.onClick = r.Handler(k, n); },
     kButton},
    {"on_key_press",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.onKeyPress = r.Handler(k, n); }, kButton},
    {"font", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.font = r.Font(k, n); },
     kButton | kLabel | kDisplay},
    {"color", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.color = r.ColorValue(k, n); },
     kLabel | kDisplay},
    {"alignment",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.alignment = r.Enum<TextAlign>(
             k, n, {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
     },
     kLabel | kDisplay},
    {"max_length",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.maxLength = r.Int(k, n, 0, kCoordinateLimit);
     },
     kDisplay},
    {"read_only", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.readOnly = r.Bool(k, n); },
     kDisplay},
    {"align",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.alignTop = r.Enum<bool>(k, n, {{"top", true}, {"none", false}});
     },
     kLabel},
    {"transparent", [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) { c.transparent = r.Bool(k, n); },
     kLabel},
    {"border",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.sunkenBorder = r.Enum<bool>(k, n, {{"sunken", true}, {"none", false}});
     },
     kDisplay},
    {"picture",
     [](const ValueReader& r, Key k, const Node& n, ControlLayout& c) {
         c.picture = r.String(k, n);
         if (c.picture.empty()) r.Fail(n, r.Prop(k) + " is empty; it names a bitmap resource");
     },
     kPicture},
};

ControlLayout ReadControl(std::string_view source, const toml::table& table) {
    ControlLayout c;
    c.line = LineOf(table);

    // The name comes first so that every later message can say which control it means.
    std::string owner = "control at line " + std::to_string(c.line);
    if (const Node* name = table.get("name")) {
        const ValueReader named(source, owner);
        c.name = named.String("name", *name);
        if (!IsIdentifier(c.name))
            named.Fail(*name, "the control name '" + base::Echoed(c.name) + "' is not an identifier");
        owner = "control " + base::Echoed(c.name);
    }
    const ValueReader r(source, owner);
    // The kind next, so that each property can be checked against it.
    std::optional<ControlKind> kind;
    if (const Node* k = table.get("kind")) {
        kControlProperties[1].read(r, "kind", *k, c);
        kind = c.kind;
    }
    ReadTable<ControlLayout>(r, table, kControlProperties, {"name", "kind", "left", "top", "width", "height"}, c, kind);
    return c;
}

void ReadControls(std::string_view source, const toml::node& node, FormLayout& form) {
    const auto* array = node.as_array();
    if (!array || !array->is_array_of_tables())
        Fail(source, LineOf(node), "'control' must be an array of tables, written [[control]]");
    std::unordered_map<std::string, int> firstLines;  // case-blind name -> line it was first used at
    for (const toml::node& element : *array) {
        if (form.controls.size() == static_cast<std::size_t>(kMaxControls))
            Fail(source, LineOf(element), "more than " + std::to_string(kMaxControls) + " controls");
        ControlLayout c = ReadControl(source, *element.as_table());
        const auto [first, isNew] = firstLines.try_emplace(base::CaseBlindKey(c.name), c.line);
        if (!isNew)
            Fail(source, c.line,
                 "duplicate control name '" + base::Echoed(c.name) + "' (first used at line " +
                     std::to_string(first->second) + ")");
        form.controls.push_back(std::move(c));
    }
}

}  // namespace

namespace {

FormLayout ParseChecked(std::string_view tomlText, std::string_view sourceName) {
    CheckLayoutText(tomlText, sourceName);
    toml::table document;
    try {
        document = toml::parse(tomlText, sourceName);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        ThrowReadError(sourceName, where.line, e.description(), where.column);
    }

    FormLayout form;
    form.source = std::string(sourceName);
    for (const auto& [key, node] : document) {
        if (key.str() == "form") {
            const auto* table = node.as_table();
            if (!table) Fail(sourceName, LineOf(node), "'form' must be a table, written [form]");
            ReadForm(sourceName, *table, form);
        } else if (key.str() == "control") {
            ReadControls(sourceName, node, form);
        } else {
            Fail(sourceName, LineOf(node),
                 "unknown table or key '" + base::Echoed(key.str()) + "' (expected [form] and [[control]])");
        }
    }
    if (!document.contains("form")) Fail(sourceName, 1, "no [form] table");
    return form;
}

}  // namespace

FormLayout ParseFormLayout(std::string_view tomlText, std::string_view sourceName) {
    try {
        return ParseChecked(tomlText, sourceName);
    } catch (const std::bad_alloc&) {
        ThrowReadError(sourceName, 0, "not enough memory to read it");
    }
}

FormLayout LoadFormLayout(std::string_view resourceName) {
    auto bytes = FindResource(resourceName);
    if (!bytes) throw EResourceError("Resource " + std::string(resourceName) + " not found");
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ParseFormLayout(text, resourceName);
}

}  // namespace platform
