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
//
// A font table takes family and height (pixels, both required), bold and color.
// System colour names: btnface, btnhighlight, btnshadow, 3ddkshadow, 3dlight,
// window, windowtext, btntext, graytext.
//
// Every key is checked: a key this schema does not know, a value of the wrong
// type or outside its range, an unknown kind or enumeration value, a missing
// required key and a control name used twice (compared without case, as
// component names are) are reading errors that name the line and the key.
// A misspelt key silently ignored would give a window that looks almost right,
// which is harder to notice than an error at start-up.

#include "platform/FormLayout.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include <toml++/toml.h>

#include "platform/PlatformErrors.h"
#include "platform/Resources.h"

static_assert(TOML_EXCEPTIONS, "the layout reader relies on toml::parse throwing toml::parse_error");

namespace platform {
namespace {

// Geometry stays well inside int so that the scaling arithmetic, which adds
// left and width before scaling, can never overflow.
constexpr std::int64_t kCoordinateLimit = 32767;
constexpr std::int64_t kFontHeightLimit = 1000;
constexpr std::int64_t kDensityLimit = 10000;

[[noreturn]] void Fail(std::string_view source, std::int64_t line, const std::string& what) {
    throw EReadError("Error reading " + std::string(source) + " line " + std::to_string(line) + ": " + what);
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

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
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

    std::string Prop(std::string_view key) const { return "property '" + std::string(key) + "' of " + owner_; }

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
        if (!IsIdentifier(name)) Fail(node, Prop(key) + " is '" + name + "', which is not a handler name");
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
        Fail(node, Prop(key) + " has the unknown value '" + text + "' (expected " + expected + ")");
    }

    Color ColorValue(std::string_view key, const toml::node& node) const {
        const std::string text = String(key, node);
        if (auto c = ParseColor(text)) return *c;
        Fail(node, Prop(key) + " is '" + text + "', neither \"#RRGGBB\" nor a system colour name");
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
                    if (c >= '0' && c <= '9') digit = c - '0';
                    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
                    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
                    else return std::nullopt;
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

// One property: its key and what to do with its value.
struct Property {
    std::string_view key;
    std::function<void(const toml::node&)> read;
};

// Reads every key of `table` through `properties`, refusing the keys they do
// not name, then checks that each of `required` was there.
void ReadTable(const ValueReader& reader, const toml::table& table, const std::vector<Property>& properties,
               std::initializer_list<std::string_view> required) {
    for (const auto& [key, node] : table) {
        const Property* match = nullptr;
        for (const Property& p : properties)
            if (p.key == key.str()) match = &p;
        if (!match) reader.Fail(node, "unknown property '" + std::string(key.str()) + "' in " + reader.Owner());
        match->read(node);
    }
    for (std::string_view key : required)
        if (!table.contains(key)) reader.Fail(table, reader.Owner() + " lacks the required property '" + std::string(key) + "'");
}

FontLayout ValueReader::Font(std::string_view key, const toml::node& node) const {
    const auto* table = node.as_table();
    if (!table) WrongType(key, node, "a table");
    ValueReader inner(source_, std::string(key) + " of " + owner_);
    FontLayout font;
    ReadTable(inner, *table,
              {
                  {"family", [&](const toml::node& n) { font.family = inner.String("family", n); }},
                  {"height", [&](const toml::node& n) { font.pixelHeight = inner.Int("height", n, 1, kFontHeightLimit); }},
                  {"bold", [&](const toml::node& n) { font.bold = inner.Bool("bold", n); }},
                  {"color", [&](const toml::node& n) { font.color = inner.ColorValue("color", n); }},
              },
              {"family", "height"});
    return font;
}

void ReadForm(std::string_view source, const toml::table& table, FormLayout& form) {
    ValueReader r(source, "the form");
    auto coordinate = [&](std::string_view key, int& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Int(key, n, -kCoordinateLimit, kCoordinateLimit); }};
    };
    auto extent = [&](std::string_view key, int& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Int(key, n, 0, kCoordinateLimit); }};
    };
    auto flag = [&](std::string_view key, bool& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Bool(key, n); }};
    };
    ReadTable(r, table,
              {
                  {"name",
                   [&](const toml::node& n) {
                       form.name = r.String("name", n);
                       if (!IsIdentifier(form.name)) r.Fail(n, "the form's name '" + form.name + "' is not an identifier");
                   }},
                  {"caption", [&](const toml::node& n) { form.caption = r.String("caption", n); }},
                  coordinate("left", form.position.x),
                  coordinate("top", form.position.y),
                  extent("client_width", form.clientSize.width),
                  extent("client_height", form.clientSize.height),
                  {"border",
                   [&](const toml::node& n) {
                       form.border = r.Enum<BorderStyle>("border", n,
                                                         {{"single", BorderStyle::Single}, {"sizeable", BorderStyle::Sizeable}});
                   }},
                  flag("system_menu", form.systemMenu),
                  flag("minimize_box", form.minimizeBox),
                  flag("maximize_box", form.maximizeBox),
                  {"color", [&](const toml::node& n) { form.color = r.ColorValue("color", n); }},
                  {"font", [&](const toml::node& n) { form.font = r.Font("font", n); }},
                  flag("key_preview", form.keyPreview),
                  {"design_ppi", [&](const toml::node& n) { form.designPixelsPerInch = r.Int("design_ppi", n, 1, kDensityLimit); }},
                  {"design_text_height",
                   [&](const toml::node& n) { form.designTextHeight = r.Int("design_text_height", n, 1, kFontHeightLimit); }},
                  flag("horz_scrollbar", form.horzScrollBarVisible),
                  flag("auto_scroll", form.autoScroll),
                  {"on_create", [&](const toml::node& n) { form.onCreate = r.Handler("on_create", n); }},
              },
              {"name", "left", "top", "client_width", "client_height"});
}

ControlLayout ReadControl(std::string_view source, const toml::table& table) {
    ControlLayout c;
    c.line = LineOf(table);

    // The name comes first so that every later message can say which control it means.
    std::string owner = "control at line " + std::to_string(c.line);
    if (const toml::node* name = table.get("name")) {
        ValueReader named(source, owner);
        c.name = named.String("name", *name);
        if (!IsIdentifier(c.name)) named.Fail(*name, "the control name '" + c.name + "' is not an identifier");
        owner = "control " + c.name;
    }
    ValueReader r(source, owner);

    auto coordinate = [&](std::string_view key, int& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Int(key, n, -kCoordinateLimit, kCoordinateLimit); }};
    };
    auto extent = [&](std::string_view key, int& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Int(key, n, 0, kCoordinateLimit); }};
    };
    auto flag = [&](std::string_view key, bool& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Bool(key, n); }};
    };
    auto handler = [&](std::string_view key, std::string& out) {
        return Property{key, [&r, key, &out](const toml::node& n) { out = r.Handler(key, n); }};
    };
    ReadTable(r, table,
              {
                  {"name", [](const toml::node&) {}},
                  {"kind",
                   [&](const toml::node& n) {
                       c.kind = r.Enum<ControlKind>("kind", n,
                                                    {{"button", ControlKind::Button},
                                                     {"label", ControlKind::Label},
                                                     {"picture", ControlKind::Picture},
                                                     {"display", ControlKind::Display}});
                   }},
                  coordinate("left", c.bounds.left),
                  coordinate("top", c.bounds.top),
                  extent("width", c.bounds.width),
                  extent("height", c.bounds.height),
                  {"caption", [&](const toml::node& n) { c.caption = r.String("caption", n); }},
                  {"tab_order", [&](const toml::node& n) { c.tabOrder = r.Int("tab_order", n, -1, kCoordinateLimit); }},
                  flag("tab_stop", c.tabStop),
                  flag("visible", c.visible),
                  flag("enabled", c.enabled),
                  flag("cancel", c.cancel),
                  flag("default", c.isDefault),
                  handler("on_click", c.onClick),
                  handler("on_key_press", c.onKeyPress),
                  {"font", [&](const toml::node& n) { c.font = r.Font("font", n); }},
                  {"color", [&](const toml::node& n) { c.color = r.ColorValue("color", n); }},
                  {"alignment",
                   [&](const toml::node& n) {
                       c.alignment = r.Enum<TextAlign>("alignment", n,
                                                       {{"left", TextAlign::Left},
                                                        {"center", TextAlign::Center},
                                                        {"right", TextAlign::Right}});
                   }},
                  {"max_length", [&](const toml::node& n) { c.maxLength = r.Int("max_length", n, 0, kCoordinateLimit); }},
                  flag("read_only", c.readOnly),
                  {"align", [&](const toml::node& n) { c.alignTop = r.Enum<bool>("align", n, {{"top", true}, {"none", false}}); }},
                  flag("transparent", c.transparent),
                  {"border",
                   [&](const toml::node& n) { c.sunkenBorder = r.Enum<bool>("border", n, {{"sunken", true}, {"none", false}}); }},
                  {"picture",
                   [&](const toml::node& n) {
                       c.picture = r.String("picture", n);
                       if (c.picture.empty()) r.Fail(n, r.Prop("picture") + " is empty; it names a bitmap resource");
                   }},
              },
              {"name", "kind", "left", "top", "width", "height"});
    return c;
}

void ReadControls(std::string_view source, const toml::node& node, FormLayout& form) {
    const auto* array = node.as_array();
    if (!array || !array->is_array_of_tables())
        Fail(source, LineOf(node), "'control' must be an array of tables, written [[control]]");
    std::map<std::string, int> firstLine;  // lower-cased name -> line
    for (const toml::node& element : *array) {
        ControlLayout c = ReadControl(source, *element.as_table());
        auto [it, inserted] = firstLine.emplace(Lower(c.name), c.line);
        if (!inserted)
            Fail(source, c.line,
                 "duplicate control name '" + c.name + "' (first used at line " + std::to_string(it->second) + ")");
        form.controls.push_back(std::move(c));
    }
}

}  // namespace

FormLayout ParseFormLayout(std::string_view tomlText, std::string_view sourceName) {
    toml::table document;
    try {
        document = toml::parse(tomlText, sourceName);
    } catch (const toml::parse_error& e) {
        const auto& where = e.source().begin;
        throw EReadError("Error reading " + std::string(sourceName) + " line " + std::to_string(where.line) + " column " +
                         std::to_string(where.column) + ": " + std::string(e.description()));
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
            Fail(sourceName, LineOf(node), "unknown table or key '" + std::string(key.str()) + "' (expected [form] and [[control]])");
        }
    }
    if (!document.contains("form")) Fail(sourceName, 1, "no [form] table");
    return form;
}

FormLayout LoadFormLayout(std::string_view resourceName) {
    auto bytes = FindResource(resourceName);
    if (!bytes) throw EResourceError("Resource " + std::string(resourceName) + " not found");
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return ParseFormLayout(text, resourceName);
}

}  // namespace platform
