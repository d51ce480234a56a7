/*
 * Checks the reader of TOML form layouts: the two shipped layouts against the properties they must
 * have, short texts written here against the values or errors they must give, and the embedded
 * resources against the files on disk. LoadFormLayout finds a registered resource by name;
 * ParseFormLayout takes the text itself and the name to put in its messages. Many texts are
 * kMinimalForm with something added, directly or through WithControl and ControlA, and the
 * expected line numbers count on its six lines, so a change to these helpers moves them all.
 */
#include "platform/layout/FormLayout.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/Resources.h"

namespace platform {
namespace {

// Finds a control by its exact name. The reference points into `form`, which must outlive it, so
// the tests keep the layout in a variable. A missing name throws, which fails the test at once
// instead of leaving it without a control to look at.
const ControlLayout& Control(const FormLayout& form, std::string_view name) {
    for (const auto& c : form.controls)
        if (c.name == name) return c;
    throw std::runtime_error("no control " + std::string(name));
}

// The control names in layout order, so that one comparison checks which controls there are, how
// many, and their order.
std::vector<std::string> Names(const FormLayout& form) {
    std::vector<std::string> names;
    for (const auto& c : form.controls) names.push_back(c.name);
    return names;
}

TEST(CalculatorLayout, FormPropertiesMatchTheDesign) {
    const FormLayout form = LoadFormLayout("calculator.toml");
    EXPECT_EQ(form.source, "calculator.toml");
    EXPECT_EQ(form.name, "Calculator");
    // The caption is optional: a layout that leaves it out is told apart from one that sets it, as
    // main.toml does.
    EXPECT_FALSE(form.caption.has_value());
    EXPECT_EQ(form.position, (Point{288, 75}));
    EXPECT_EQ(form.clientSize, (Size{140, 289}));
    EXPECT_EQ(form.border, BorderStyle::Single);
    EXPECT_TRUE(form.systemMenu && form.minimizeBox && form.maximizeBox);
    EXPECT_EQ(form.color, (Color{0, 0, 255}));
    EXPECT_EQ(form.font, (FontLayout{"Arial Black", 11, false, Color{0, 0, 0}}));
    EXPECT_TRUE(form.keyPreview);
    EXPECT_EQ(form.designPixelsPerInch, 96);
    EXPECT_EQ(form.designTextHeight, 15);
    EXPECT_FALSE(form.horzScrollBarVisible);
    EXPECT_FALSE(form.autoScroll);
    EXPECT_EQ(form.onCreate, "FormCreate");
}

// Creation order is the order of the layout's control tables, and the tab order is a number of its
// own: Enter is created twelfth but has tab order 1, right after Button1.
TEST(CalculatorLayout, ControlsInCreationOrderWithTheirTabOrders) {
    const FormLayout form = LoadFormLayout("calculator.toml");
    const std::vector<std::string> order = {"Button1",  "Button2",   "Button3",  "Button4",  "Button5",  "Button6",
                                            "Button7",  "Button8",   "Button9",  "Button10", "Button11", "Enter",
                                            "Button13", "RichEdit1", "Button12", "Button14", "Button15", "Button16",
                                            "Button17", "Button21",  "Button18", "Button19"};
    // Has to stop the test on a difference, since the loop below indexes form.controls by the
    // positions of `order`.
    ASSERT_EQ(Names(form), order);
    const int tabOrders[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(form.controls[i].tabOrder, tabOrders[i]) << order[i];

    int tabStops = 0;
    for (const auto& c : form.controls) {
        // A bool counts as 0 or 1, so this is the number of controls that are tab stops, the
        // display included.
        tabStops += c.tabStop;
        EXPECT_GT(c.line, 0) << c.name;
        // The display is left out here: it is disabled and has no handlers, which the checks below
        // would reject.
        if (c.kind != ControlKind::Button) continue;
        // The click handler's name is the control's name with "Click" after it, such as EnterClick
        // for Enter.
        EXPECT_EQ(c.onClick, c.name + "Click");
        // These two have no key handler in the layout, which the reader gives as an empty string.
        const bool handlesKeys = c.name != "Button17" && c.name != "Button21";
        EXPECT_EQ(c.onKeyPress, handlesKeys ? "FormKeyPress" : "") << c.name;
        EXPECT_TRUE(c.visible && c.enabled) << c.name;
        EXPECT_FALSE(c.isDefault) << c.name;
        EXPECT_EQ(c.cancel, c.name == "Button19") << c.name;
        EXPECT_FALSE(c.font.has_value()) << c.name;
    }
    // With the two checks that follow, a count of two also proves that no other control is a tab
    // stop.
    EXPECT_EQ(tabStops, 2);
    EXPECT_TRUE(Control(form, "Enter").tabStop);
    EXPECT_TRUE(Control(form, "Button19").tabStop);
}

// Bounds are left, top, width and height. The keys stand in columns 34 apart (4, 38, 72, 106),
// each 30 wide, and a wide key covers two of them with the gap: 30 + 4 + 30 = 64. Captions come
// back as written, with the & and the blank at the end of "Enter ".
TEST(CalculatorLayout, SpotChecksOfKeys) {
    const FormLayout form = LoadFormLayout("calculator.toml");
    struct Key {
        const char* name;
        const char* caption;
        Rect bounds;
    };
    const Key keys[] = {
        {"Button1", "1", {4, 184, 30, 30}},        {"Button10", "0", {4, 220, 30, 30}},
        {"Button11", ".", {72, 220, 30, 30}},      {"Enter", "Enter ", {4, 256, 64, 30}},
        {"Button12", "&Back", {4, 78, 64, 30}},    {"Button14", "C&E", {72, 78, 30, 30}},
        {"Button13", "&C", {106, 78, 30, 30}},     {"Button21", "*", {106, 146, 30, 30}},
        {"Button18", "&S +/-", {38, 220, 30, 30}}, {"Button19", "0N / OF&F", {72, 44, 64, 30}},
    };
    for (const auto& k : keys) {
        const ControlLayout& c = Control(form, k.name);
        EXPECT_EQ(c.kind, ControlKind::Button) << k.name;
        EXPECT_EQ(c.caption, k.caption) << k.name;
        EXPECT_EQ(c.bounds, k.bounds) << k.name;
    }
}

TEST(CalculatorLayout, DisplayControl) {
    const FormLayout form = LoadFormLayout("calculator.toml");
    const ControlLayout& d = Control(form, "RichEdit1");
    EXPECT_EQ(d.kind, ControlKind::Display);
    // From 4 to 4 + 132 = 136, which leaves the same margin of 4 at the right of the form's 140.
    EXPECT_EQ(d.bounds, (Rect{4, 4, 132, 30}));
    EXPECT_EQ(d.caption, "");
    EXPECT_EQ(d.alignment, TextAlign::Right);
    EXPECT_EQ(d.maxLength, 10);
    EXPECT_TRUE(d.readOnly);
    EXPECT_FALSE(d.enabled);
    EXPECT_FALSE(d.tabStop);
    EXPECT_TRUE(d.onClick.empty() && d.onKeyPress.empty());
    EXPECT_EQ(d.color, SystemColors::k3DLight);
    // The control's font is optional and an empty one equals no FontLayout, so this also checks
    // that the display has a font of its own.
    EXPECT_EQ(d.font, (FontLayout{"Digital", 24, true, Color{0, 0, 0}}));
}

// This form takes the other choice where the calculator has one: a caption that is given, a
// sizeable border, a system colour instead of a fixed one, and automatic scrolling. Between them
// the two layouts cover both.
TEST(MainLayout, FormPropertiesMatchTheDesign) {
    const FormLayout form = LoadFormLayout("main.toml");
    EXPECT_EQ(form.name, "Form1");
    EXPECT_EQ(form.caption, "Form1");
    EXPECT_EQ(form.position, (Point{111, 152}));
    EXPECT_EQ(form.clientSize.width, 466);
    EXPECT_EQ(form.border, BorderStyle::Sizeable);
    EXPECT_EQ(form.color, SystemColors::kWindow);
    EXPECT_EQ(form.font, (FontLayout{"MS Sans Serif", 13, true, Color{0, 0, 0}}));
    EXPECT_EQ(form.designPixelsPerInch, 96);
    EXPECT_EQ(form.designTextHeight, 16);
    EXPECT_TRUE(form.autoScroll);
    EXPECT_EQ(form.onCreate, "FormCreate");
}

TEST(MainLayout, Controls) {
    const FormLayout form = LoadFormLayout("main.toml");
    ASSERT_EQ(Names(form),
              (std::vector<std::string>{"Label1", "Image1", "Button1", "Button2", "RichEdit1", "Button3", "Button4"}));

    const ControlLayout& label = Control(form, "Label1");
    EXPECT_EQ(label.kind, ControlKind::Label);
    EXPECT_EQ(label.caption, "Talvo Calculator Form by QAV Software");
    EXPECT_TRUE(label.alignTop);
    EXPECT_EQ(label.alignment, TextAlign::Center);
    // A label takes no focus and so has no place in the tab order; -1 says so. The reader refuses
    // a tab_order written for one.
    EXPECT_EQ(label.tabOrder, -1);

    const ControlLayout& image = Control(form, "Image1");
    EXPECT_EQ(image.kind, ControlKind::Picture);
    EXPECT_EQ(image.bounds, (Rect{324, 28, 75, 91}));
    // The name of a resource, not a path; the test of the embedded resources below checks that
    // this one is registered.
    EXPECT_EQ(image.picture, "main-picture.bmp");

    // Button2 starts hidden, in the space the hidden display also covers. The tab orders skip 2,
    // which belongs to that display.
    struct Button {
        const char* name;
        const char* caption;
        Rect bounds;
        int tabOrder;
        bool visible;
    };
    const Button buttons[] = {
        {"Button1", "&Demo Calculator 1", {4, 30, 137, 30}, 0, true},
        {"Button2", "&Show Result", {4, 72, 130, 30}, 1, false},
        {"Button3", "&Close", {330, 122, 105, 25}, 3, true},
        {"Button4", "&Use Calculator 2", {160, 30, 131, 31}, 4, true},
    };
    for (const auto& b : buttons) {
        const ControlLayout& c = Control(form, b.name);
        EXPECT_EQ(c.kind, ControlKind::Button) << b.name;
        EXPECT_EQ(c.caption, b.caption) << b.name;
        EXPECT_EQ(c.bounds, b.bounds) << b.name;
        EXPECT_EQ(c.tabOrder, b.tabOrder) << b.name;
        EXPECT_TRUE(c.tabStop) << b.name;
        EXPECT_EQ(c.visible, b.visible) << b.name;
        EXPECT_EQ(c.onClick, std::string(b.name) + "Click");
    }

    const ControlLayout& display = Control(form, "RichEdit1");
    EXPECT_EQ(display.kind, ControlKind::Display);
    EXPECT_EQ(display.bounds, (Rect{6, 72, 262, 60}));
    EXPECT_EQ(display.tabOrder, 2);
    // One check for three properties: any of them being true fails it.
    EXPECT_FALSE(display.tabStop || display.visible || display.enabled);
    EXPECT_TRUE(display.sunkenBorder);
    EXPECT_EQ(display.maxLength, 10);
    EXPECT_EQ(display.alignment, TextAlign::Right);
    EXPECT_EQ(display.color, SystemColors::k3DDkShadow);
    EXPECT_EQ(display.font, (FontLayout{"Digital", 35, true, Color{0, 255, 0}}));
}

constexpr const char* kMinimalForm = "[form]\nname = \"F\"\nleft = 1\ntop = 2\nclient_width = 30\nclient_height = 40\n";

// What the reader fills in when the layout is silent: a single border, the button face colour, a
// text height of 0 and no controls.
TEST(FormLayoutParse, DefaultsOfAMinimalForm) {
    const FormLayout form = ParseFormLayout(kMinimalForm, "min.toml");
    EXPECT_EQ(form.name, "F");
    EXPECT_EQ(form.position, (Point{1, 2}));
    EXPECT_EQ(form.clientSize, (Size{30, 40}));
    EXPECT_EQ(form.border, BorderStyle::Single);
    EXPECT_EQ(form.color, SystemColors::kBtnFace);
    EXPECT_EQ(form.designTextHeight, 0);
    EXPECT_TRUE(form.controls.empty());
}

TEST(FormLayoutParse, ControlsRecordTheirLineAndOptionalFontTable) {
    const std::string text =
        std::string(kMinimalForm) +
        "\n[[control]]\nname = \"A\"\nkind = \"label\"\nleft = 0\ntop = 0\nwidth = 1\nheight = 1\n"
        "\n[[control]]\nname = \"B\"\nkind = \"display\"\nleft = -3\ntop = 0\nwidth = 1\nheight = 1\n"
        "[control.font]\nfamily = \"X\"\nheight = 9\ncolor = \"#a0B1c2\"\n";
    const FormLayout form = ParseFormLayout(text, "t.toml");
    ASSERT_EQ(form.controls.size(), 2u);
    EXPECT_EQ(form.controls[0].line, 8);
    EXPECT_EQ(form.controls[1].line, 16);
    EXPECT_EQ(form.controls[1].bounds.left, -3);
    EXPECT_EQ(form.controls[1].font, (FontLayout{"X", 9, false, Color{0xA0, 0xB1, 0xC2}}));
    // A [control.font] table belongs to the control table last opened, so the first control must
    // stay without a font.
    EXPECT_FALSE(form.controls[0].font.has_value());
}

std::string WithControl(const std::string& body) {
    return std::string(kMinimalForm) + "\n[[control]]\n" + body;  // the control table starts on line 8
}
// Complete and valid, so that a case about another property does not fail for want of geometry.
// Its four lines end with a newline, and more properties can follow.
const std::string kGeometry = "left = 0\ntop = 0\nwidth = 10\nheight = 10\n";
// Control "A" of `kind` with its geometry (lines 8..14), then `more` from line 15.
std::string ControlA(const std::string& kind, const std::string& more = "") {
    // `kind` goes between the quotes unescaped, so it must hold no quote, backslash or newline.
    return WithControl("name = \"A\"\nkind = \"" + kind + "\"\n" + kGeometry + more);
}

TEST(FormLayoutParse, BrokenLayoutsNameTheLineAndTheProblem) {
    struct Case {
        const char* what;
        std::string text;
        // Parts the message must contain, each looked for on its own, so the wording between them
        // is free. For an unknown value one part is an accepted choice, as the message lists
        // those.
        std::vector<std::string> fragments;
    };
    const Case cases[] = {
        {"malformed TOML", "[form\nname = 1", {"Error reading bad.toml line 1 column", ":"}},
        {"unterminated string",
         std::string(kMinimalForm) + "caption = \"abc\n",
         {"Error reading bad.toml line 7 column"}},
        {"duplicate TOML key", std::string(kMinimalForm) + "left = 5\n", {"Error reading bad.toml line 7"}},
        {"no form table", "# nothing here\n", {"line 1: no [form] table"}},
        // Regression: a third bracket tripped an assertion inside toml++ 3.3
        // (an assumption, so undefined behaviour, in its release build).
        {"three brackets", "[[[control]]]\n", {"line 1: a table header must start with a table name"}},
        {"three brackets apart", std::string(kMinimalForm) + "  [[ [control\n", {"line 7: a table header must"}},
        {"empty table header", std::string(kMinimalForm) + "[]\n", {"line 7: a table header must"}},
        // Regression (found by layout_fuzz): toml++ 3.3 reaches
        // __builtin_unreachable when it asks whether U+00A1..U+0499 is white space.
        {"letter with a caron after a value",
         std::string(kMinimalForm) + "top = 0\xC5\xBD\n",
         {"line 7: a character that belongs to no value"}},
        {"letter with a caron after a blank",
         std::string(kMinimalForm) + "top = 0 \xC5\xBD\n",
         {"line 7: a character that is not ASCII outside a string or comment"}},
        // Regression (found by layout_fuzz): and asserts that no '}' comes where an array expects a value.
        {"brace for a value",
         std::string(kMinimalForm) + "x = [1, [ # note\n }]\n",
         {"line 8: '}' where an array expects a value or ']'"}},
        // The parser reads a bare value up to the next blank, quotes and all.
        {"quote straight after a value",
         std::string(kMinimalForm) + "top = 4\"E\xEF\xBB\xBB # \"\n",
         {"line 7: a character that belongs to no value"}},
        {"blank inside a value",
         std::string(kMinimalForm) + "top = 1111-11-1g 7\n",
         {"line 7: a blank inside a value"}},
        {"date, blank and a digit",
         std::string(kMinimalForm) + "top = 1111-11-12 9 = 1\n",
         {"line 7: a date followed by something that is not a time"}},
        // Regression (found by layout_fuzz): the parser reads a time after a
        // date and a blank on to the next blank too, and met the accent there.
        {"quote after a date's time",
         std::string(kMinimalForm) + "k=2176-11-32 36:08:00=\"\xEF\xB3\xBF",
         {"line 7: a character that belongs to no value"}},
        {"date, T and no time",
         std::string(kMinimalForm) + "top = 1111-11-12tt:t\n",
         {"line 7: a date followed by something that is not a time"}},
        {"quote straight after a key",
         std::string(kMinimalForm) + "a\"E\xEF\xBB\xBB\" = 1\n",
         {"line 7: a quote straight after a value or key"}},
        {"NUL after a key",
         std::string(kMinimalForm) + "top" + std::string(1, '\0') + " = 1\n",
         {"line 7: a control character outside a string or comment"}},
        {"backslash before an accent",
         std::string(kMinimalForm) + "caption = \"\\\xEF\xBB\xB7\"\n",
         {"line 7: a backslash before a character that is not ASCII"}},
        {"accent after a string closed by five quotes",
         std::string(kMinimalForm) + "caption = '''a''''' \xC5\xBD\n",
         {"line 7: a character that is not ASCII outside a string or comment"}},
        {"accent after a backslash and a tab",
         std::string(kMinimalForm) + "caption = \"\"\"a \\\t\xEF\xBB\xB7\"\"\"\n",
         {"line 7: a character that is not ASCII right after a line-ending backslash"}},
        {"accented bare key", std::string(kMinimalForm) + "\xC3\xA9 = 1\n", {"line 7: a character that is not"}},
        {"accent after a line-ending backslash",
         std::string(kMinimalForm) + "caption = \"\"\"a \\\n  \xC3\xA9\"\"\"\n",
         {"line 7: a character that is not ASCII right after a line-ending backslash"}},
        {"unknown top-level table",
         std::string(kMinimalForm) + "[forms]\n",
         {"line 7", "unknown table or key 'forms'"}},
        {"form is not a table", "form = 3\n", {"line 1", "'form' must be a table"}},
        {"control is not an array of tables", "control = 3\n" + std::string(kMinimalForm), {"line 1", "[[control]]"}},
        {"unknown form key",
         std::string(kMinimalForm) + "colour = \"window\"\n",
         {"Error reading bad.toml line 7: unknown property 'colour' in the form"}},
        {"missing form geometry",
         "[form]\nname = \"F\"\nleft = 1\ntop = 2\nclient_width = 3\n",
         {"line 1", "the form lacks the required property 'client_height'"}},
        {"form name not an identifier", "[form]\nname = \"a b\"\n", {"line 2", "'a b' is not an identifier"}},
        {"wrong type in the form",
         std::string(kMinimalForm) + "key_preview = \"yes\"\n",
         {"line 7", "property 'key_preview' of the form must be true or false, not a string"}},
        {"unknown border",
         std::string(kMinimalForm) + "border = \"thick\"\n",
         {"line 7", "property 'border' of the form has the unknown value 'thick'", "\"sizeable\""}},
        {"bad colour", std::string(kMinimalForm) + "color = \"#12345\"\n", {"line 7", "property 'color' of the form"}},
        {"unknown system colour", std::string(kMinimalForm) + "color = \"clBlue\"\n", {"'clBlue'"}},
        {"zero design density",
         std::string(kMinimalForm) + "design_ppi = 0\n",
         {"line 7", "property 'design_ppi' of the form is 0, outside 1..10000"}},
        {"font higher than a screen shows",
         std::string(kMinimalForm) + "font = { family = \"X\", height = 1000 }\n",
         {"line 7", "property 'height' of font of the form is 1000, outside 1..512"}},
        {"font without height",
         std::string(kMinimalForm) + "font = { family = \"X\" }\n",
         {"line 7", "font of the form lacks the required property 'height'"}},
        {"unknown font key",
         std::string(kMinimalForm) + "font = { family = \"X\", height = 9, italic = true }\n",
         {"unknown property 'italic' in font of the form"}},
        {"unknown control kind",
         ControlA("slider"),
         {"line 10", "property 'kind' of control A has the unknown value 'slider'", "\"display\""}},
        {"unknown control key",
         ControlA("button", "on_dblclick = \"X\"\n"),
         {"line 15", "unknown property 'on_dblclick' in control A"}},
        {"missing control name",
         WithControl("kind = \"button\"\n" + kGeometry),
         {"line 8", "control at line 8 lacks the required property 'name'"}},
        {"missing control kind",
         WithControl("name = \"A\"\n" + kGeometry),
         {"line 8", "control A lacks the required property 'kind'"}},
        {"missing control height",
         WithControl("name = \"A\"\nkind = \"button\"\nleft = 0\ntop = 0\nwidth = 1\n"),
         {"line 8", "control A lacks the required property 'height'"}},
        {"wrong type of geometry",
         WithControl("name = \"A\"\nkind = \"button\"\nleft = 1.5\ntop = 0\nwidth = 1\nheight = 1\n"),
         {"line 11", "property 'left' of control A must be an integer, not a number with a fraction"}},
        {"negative width",
         WithControl("name = \"A\"\nkind = \"button\"\nleft = 0\ntop = 0\nwidth = -1\nheight = 1\n"),
         {"line 13", "property 'width' of control A is -1"}},
        {"coordinate too large",
         WithControl("name = \"A\"\nkind = \"button\"\nleft = 9999999999\ntop = 0\nwidth = 1\nheight = 1\n"),
         {"line 11", "property 'left' of control A is 9999999999, outside"}},
        {"name of the wrong type",
         WithControl("name = 7\nkind = \"button\"\n" + kGeometry),
         {"line 9", "property 'name' of control at line 8 must be a string, not an integer"}},
        {"handler not a name",
         ControlA("button", "on_click = \"\"\n"),
         {"line 15", "property 'on_click' of control A is '', which is not a handler name"}},
        {"unknown alignment",
         ControlA("label", "alignment = \"middle\"\n"),
         {"line 15", "'alignment' of control A has the unknown value 'middle'"}},
        {"unknown control border", ControlA("display", "border = \"raised\"\n"), {"line 15", "'border' of control A"}},
        {"control font not a table",
         ControlA("display", "font = \"Arial\"\n"),
         {"line 15", "property 'font' of control A must be a table, not a string"}},
        {"picture on a button",
         ControlA("button", "picture = \"main-picture.bmp\"\n"),
         {"line 15", "property 'picture' does not apply to a button (control A)"}},
        {"cancel on a label",
         ControlA("label", "cancel = true\n"),
         {"line 15", "property 'cancel' does not apply to a label (control A)"}},
        {"click handler on a display",
         ControlA("display", "on_click = \"Click\"\n"),
         {"line 15", "property 'on_click' does not apply to a display"}},
        {"font on a picture",
         ControlA("picture", "font = { family = \"X\", height = 9 }\n"),
         {"line 15", "property 'font' does not apply to a picture"}},
        {"tab order on a label, which never takes the focus",
         ControlA("label", "tab_order = 3\n"),
         {"line 15", "property 'tab_order' does not apply to a label"}},
        {"docking on a display", ControlA("display", "align = \"top\"\n"), {"line 15", "'align' does not apply"}},
        {"inapplicable property before the kind",
         WithControl("name = \"A\"\nmax_length = 3\nkind = \"button\"\n" + kGeometry),
         {"line 10", "property 'max_length' does not apply to a button"}},
        {"duplicate control name, other case",
         WithControl("name = \"Button1\"\nkind = \"button\"\n" + kGeometry +
                     "\n[[control]]\nname = \"BUTTON1\"\nkind = \"button\"\n" + kGeometry),
         {"line 16", "duplicate control name 'BUTTON1' (first used at line 8)"}},
    };
    for (const auto& c : cases) {
        // Each case has its own try, and ADD_FAILURE does not return, so one text wrongly accepted
        // does not hide the cases after it. An exception of another type is not caught here and
        // fails the test.
        try {
            ParseFormLayout(c.text, "bad.toml");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError& e) {
            for (const auto& fragment : c.fragments)
                EXPECT_NE(e.Message().find(fragment), std::string::npos) << c.what << ": " << e.Message();
            // Searching backwards from position 0 can only match at the very start, so this checks
            // the message's beginning.
            EXPECT_EQ(e.Message().rfind("Error reading bad.toml line ", 0), 0u) << c.what << ": " << e.Message();
        }
    }
}

// `piece` written `times` times with nothing between: Repeated(".a", 3) is ".a.a.a". None at all
// gives an empty string.
std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Regression: a table header or dotted key of 40 000 levels ran the TOML
// parser out of stack (SIGSEGV); its own depth limit covers only inline
// values.  Such text is refused before the parser sees it.
TEST(FormLayoutParse, OverDeepOrOverLargeTextIsRefusedBeforeParsing) {
    // `message` is the whole text of the error here, not a part of it.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string deep = "nested more than 32 levels deep";
    const Case cases[] = {
        {"deep table header", "[a" + Repeated(".a", 40000) + "]\n", "Error reading deep.toml line 1: " + deep},
        {"deep array-of-tables header", std::string(kMinimalForm) + "[[a" + Repeated(".a", 40000) + "]]\n",
         "Error reading deep.toml line 7: " + deep},
        {"deep dotted key", std::string(kMinimalForm) + "a" + Repeated(".a", 40000) + " = 1\n",
         "Error reading deep.toml line 7: " + deep},
        {"deep inline tables", "x = " + Repeated("{ a = ", 40000) + "1" + Repeated("}", 40000) + "\n",
         "Error reading deep.toml line 1: " + deep},
        {"deep arrays over many lines", "x = " + Repeated("[\n", 40000) + Repeated("]", 40000) + "\n",
         "Error reading deep.toml line 33: " + deep},
        {"over-large text", std::string(kMinimalForm) + "# " + std::string((4 << 20) - 74, 'x') + "\n",
         "Error reading deep.toml: 4194305 bytes, more than the 4194304 a layout may have"},
    };
    for (const Case& c : cases) {
        try {
            ParseFormLayout(c.text, "deep.toml");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
    }
    // What looks like nesting inside strings and comments is text.
    const std::string quoted = std::string(kMinimalForm) + "caption = \"" + Repeated("[{.", 100) + "\" # " +
                               Repeated("[.", 100) + "\n" + "on_create = '''" + Repeated("[", 100) + "'''\n";
    try {
        ParseFormLayout(quoted, "quoted.toml");
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("line 8: property 'on_create'"), std::string::npos) << e.Message();
    }
    // Text that is not ASCII is welcome in strings and comments.
    const std::string accented = std::string(kMinimalForm) + "caption = \"Caf\xC3\xA9 \xC5\xBD\" # \xC3\xA9\n";
    EXPECT_EQ(ParseFormLayout(accented, "accented.toml").caption, "Caf\xC3\xA9 \xC5\xBD");
    // A date and time with a blank between them is one value.
    try {
        // A string is wanted, so this is still an error, but one about the value's type. It shows
        // that the blank inside the value was not taken for a fault.
        ParseFormLayout(std::string(kMinimalForm) + "caption = 1979-05-27 07:32:00\n", "date.toml");
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("line 7: property 'caption' of the form must be a string, not a date or time"),
                  std::string::npos)
            << e.Message();
    }
    // The font may also be a table with a header of its own, and the two levels of that header are
    // far from the limit.
    const std::string nested = std::string(kMinimalForm) + "[form.font]\nfamily = \"X\"\nheight = 9\n";
    EXPECT_EQ(ParseFormLayout(nested, "nested.toml").font.family, "X");
}

// Geometry is read up to 32767 a coordinate, so that the arithmetic done on
// it (an edge is left + width, then scaled) stays well inside int; one beyond
// the limit, either way, is a reading error naming the property and its range.
TEST(FormLayoutParse, GeometryIsReadUpToItsLimitAndNotOneBeyond) {
    struct Key {
        const char* table;  // "form" or "control"
        const char* name;
        // Positions go down to -32767, sizes only to 0.
        long long lowest;  // the smallest value read
        // Fetches the value from the layout that was read. The lambdas capture nothing, so they
        // convert to plain function pointers.
        int (*read)(const FormLayout&);
    };
    const Key keys[] = {
        {"form", "left", -32767, [](const FormLayout& f) { return f.position.x; }},
        {"form", "top", -32767, [](const FormLayout& f) { return f.position.y; }},
        {"form", "client_width", 0, [](const FormLayout& f) { return f.clientSize.width; }},
        {"form", "client_height", 0, [](const FormLayout& f) { return f.clientSize.height; }},
        {"control", "left", -32767, [](const FormLayout& f) { return f.controls.at(0).bounds.left; }},
        {"control", "top", -32767, [](const FormLayout& f) { return f.controls.at(0).bounds.top; }},
        {"control", "width", 0, [](const FormLayout& f) { return f.controls.at(0).bounds.width; }},
        {"control", "height", 0, [](const FormLayout& f) { return f.controls.at(0).bounds.height; }},
    };
    // The form and one control, with the one value set.
    auto layout = [](const Key& k, long long value) {
        std::string form = "name = \"F\"\nleft = 1\ntop = 2\nclient_width = 30\nclient_height = 40\n";
        std::string control = "name = \"A\"\nkind = \"label\"\nleft = 0\ntop = 0\nwidth = 10\nheight = 10\n";
        // A reference, so the edit below changes whichever of the two texts holds the property.
        std::string& table = std::string_view(k.table) == "form" ? form : control;
        const std::string key = std::string(k.name) + " = ";
        // The newline ties the key to the start of a line, and the 1 steps over it. The key must
        // be present and not on the first line: otherwise find returns npos, npos + 1 is 0, and
        // the name would be overwritten.
        const std::size_t at = table.find("\n" + key) + 1;
        // Replaces the line up to its newline, which stays: "left = 1" becomes "left = 32768".
        table.replace(at, table.find('\n', at) - at, key + std::to_string(value));
        return "[form]\n" + form + "[[control]]\n" + control;
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string(k.table) + " " + k.name);
        // Both ends of the range must come back unchanged.
        for (const long long value : {32767LL, k.lowest})
            EXPECT_EQ(k.read(ParseFormLayout(layout(k, value), "g.toml")), value);
        // One step beyond either end: 32768, and -32768 for a position or -1 for a size.
        for (const long long value : {32768LL, k.lowest - 1}) {
            try {
                ParseFormLayout(layout(k, value), "g.toml");
                ADD_FAILURE() << value << " was read";
            } catch (const EReadError& e) {
                // For a position this gives "is 32768, outside -32767..32767", so the message must
                // show the value as well as the range.
                const std::string range = ", outside " + std::to_string(k.lowest) + "..32767";
                EXPECT_NE(e.Message().find("is " + std::to_string(value) + range), std::string::npos) << e.Message();
            }
        }
    }
}

// Up to the limit on the number of controls, and not one more.  How the time
// grows with their number (it once grew with its square: 100 000 controls
// took 69 s) is bench/layout_bench's to measure.
TEST(FormLayoutParse, ManyControlsAreReadUpToTheLimit) {
    // The names share these 100 characters and differ only in the number after them, so no two are
    // duplicates.
    const std::string prefix(100, 'C');
    // Each control takes seven lines and about 180 bytes. Even 10001 of them come to some 1.8
    // million bytes, below the size limit, so it is the number of controls that is refused.
    auto layout = [&prefix](int controls) {
        std::string text = kMinimalForm;
        for (int i = 0; i < controls; ++i)
            text += "[[control]]\nname = \"" + prefix + std::to_string(i) +
                    "\"\nkind = \"label\"\nleft = 0\ntop = 0\nwidth = 1\nheight = 1\n";
        return text;
    };
    const std::string most = layout(10000);
    EXPECT_EQ(ParseFormLayout(most, "many.toml").controls.size(), 10000u);
    try {
        ParseFormLayout(layout(10001), "many.toml");
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading many.toml line 70007: more than 10000 controls");
    }
}

// Regression: a ten-megabyte value came back whole in the error message; a
// megabyte, which the size limit lets through, must not either.
TEST(FormLayoutParse, EchoedValuesAreCutToAReadableLength) {
    // 1048576 bytes. Even the text that holds it twice stays under the 4194304 a layout may have,
    // so the size check does not answer first.
    const std::string huge(1 << 20, 'v');
    // What is left of the value in a message: its first 64 characters and three dots, in quotes.
    const std::string shown = "'" + std::string(64, 'v') + "...'";
    // Each text makes the reader quote the long value from a different check. A run of v is a good
    // name by itself, so the handler and the form name get a "-" to be wrong; in the last text the
    // name is good and the error is its second use.
    const std::string cases[] = {
        std::string(kMinimalForm) + "border = \"" + huge + "\"\n",
        std::string(kMinimalForm) + "color = \"" + huge + "\"\n",
        std::string(kMinimalForm) + "on_create = \"" + huge + "-\"\n",
        std::string(kMinimalForm) + huge + " = 1\n",
        "[form]\nname = \"" + huge + "-\"\n",
        "[" + huge + "]\n" + kMinimalForm,
        ControlA(huge),
        WithControl("name = \"" + huge + "\"\nkind = \"button\"\n" + kGeometry + "\n[[control]]\nname = \"" + huge +
                    "\"\nkind = \"button\"\n" + kGeometry),
    };
    for (const std::string& text : cases) {
        try {
            ParseFormLayout(text, "long.toml");
            // Cut here too, or a failure would print the megabyte itself.
            ADD_FAILURE() << "no error for " << text.substr(0, 100);
        } catch (const EReadError& e) {
            // The bound is on the whole message, so no other part of it may carry the value at
            // length either.
            EXPECT_LT(e.Message().size(), 300u) << e.Message().substr(0, 300);
            EXPECT_NE(e.Message().find(shown), std::string::npos) << e.Message().substr(0, 300);
        }
    }
}

// A name that is not registered gives EResourceError, not the EReadError of a bad layout, and its
// message has no line. No test may register "nowhere.toml", as the tests of one run share the
// registered resources.
TEST(FormLayoutLoad, MissingResourceIsAResourceError) {
    try {
        LoadFormLayout("nowhere.toml");
        FAIL() << "no error";
    } catch (const EResourceError& e) {
        EXPECT_EQ(e.Message(), "Resource nowhere.toml not found");
    }
}

// Regression: a list of several files once reached the embedding script as
// separate arguments, and the build ran the second file as a command.
TEST(EmbeddedResources, EveryListedFileIsRegisteredByteForByte) {
    for (const char* name : {"calculator.toml", "main.toml", "main-picture.bmp", "program-icon.bmp"}) {
        // Binary mode, so that no line ending is translated and the bytes can be compared as they
        // are. CALC_SOURCE_DIR comes from the build as a string literal.
        std::ifstream file(std::string(CALC_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        // The braces keep this from being read as a function declaration. The vector is filled
        // from the two iterators, which run to the end of the file.
        const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const auto embedded = FindResource(name);
        // Must stop the test when the resource is missing, since the next line dereferences it.
        ASSERT_TRUE(embedded.has_value()) << name;
        // With the ends of both ranges given, different lengths are unequal too, so a resource cut
        // short or with bytes added fails.
        EXPECT_TRUE(std::equal(embedded->begin(), embedded->end(), onDisk.begin(), onDisk.end())) << name;
    }
}

TEST(FormLayoutLoad, ReadsRegisteredResources) {
    // Static because a span owns nothing: the text has to stay in place after this test for as
    // long as the registered resource may be read.
    static const std::string text = std::string(kMinimalForm);
    RegisterResource("registered.toml", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(LoadFormLayout("registered.toml").source, "registered.toml");
}

// Whatever the bytes, the reader either returns a layout or raises a reading
// error; the sanitizer build turns any memory fault here into a failure.
TEST(FormLayoutParse, GarbageNeverCrashes) {
    // A fixed seed, and plain remainders instead of the library's distributions, whose results
    // differ between implementations: a failing round comes back the same in the next run.
    std::mt19937 random(12345);
    // Has a control, an inline font table and a colour, so that the damage can reach many of the
    // reader's checks.
    const std::string valid = ControlA("display", "font = { family = \"X\", height = 9 }\ncolor = \"#010203\"\n");
    // TOML's own punctuation, words the reader knows, numbers too large for their type, and bytes
    // that are not valid UTF-8. The NUL is built by length, since the literal "\0" would make an
    // empty string.
    const std::string pieces[] = {"[",
                                  "]",
                                  "[[",
                                  "=",
                                  "\"",
                                  "'",
                                  "{",
                                  "}",
                                  ",",
                                  "\n",
                                  "#",
                                  "\\u",
                                  "\xff",
                                  "\xc3",
                                  std::string(1, '\0'),
                                  "1e999",
                                  "99999999999999999999",
                                  "control",
                                  "form",
                                  "font",
                                  "[[control]]",
                                  "name",
                                  "= [[[[[[[[[[[[[[[[[[[[",
                                  "true",
                                  "-",
                                  "0x",
                                  "\t",
                                  " "};
    int parsed = 0;
    // Even rounds damage the valid layout, which gets past the parser more often; odd ones string
    // pieces together from nothing.
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        if (round % 2 == 0) {
            // Damage a valid layout in a few places.
            text = valid;
            // One to four edits, each an insertion or a removal.
            for (int edits = 1 + static_cast<int>(random() % 4); edits > 0; --edits) {
                // The end of the text is a valid place for both insert and erase, hence the + 1,
                // which also keeps the divisor from being 0. An erase that would run past the end
                // stops there.
                const std::size_t at = random() % (text.size() + 1);
                if (random() % 2)
                    text.insert(at, pieces[random() % std::size(pieces)]);
                else
                    text.erase(at, 1 + random() % 8);
            }
        } else {
            // From 0 to 39 pieces, so the empty text can come up too.
            for (int n = static_cast<int>(random() % 40); n > 0; --n) text += pieces[random() % std::size(pieces)];
        }
        try {
            ParseFormLayout(text, "garbage.toml");
            // Reached only when nothing was thrown, so it counts the texts that were read as
            // layouts.
            ++parsed;
        } catch (const EReadError& e) {
            // Any other exception escapes and fails the test. These texts are far too short for
            // the size error, the one above without a line, so the message must begin with one.
            EXPECT_EQ(e.Message().rfind("Error reading garbage.toml line ", 0), 0u) << e.Message();
        }
    }
    EXPECT_GT(parsed, 0);  // some damage leaves a valid layout, so both paths ran
}

}  // namespace
}  // namespace platform
