// The accessible tree as Active Accessibility clients read it: a window's
// client object, its children with their names, roles, states and values,
// the default action, and objects that outlive their window or the bridge.
// Runs on the headless host, the client in the same process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msaa/Bridge.h"
#include "msaa/MsaaWords.h"
#include "platform/forms/Button.h"
#include "platform/forms/DisplayControl.h"
#include "support/AppFixture.h"
// windows.h after the platform's headers: its macros rewrite names of theirs.
#include <windows.h>
#include <oleacc.h>

using testsupport::AppFixture;
using testsupport::ButtonNamed;

namespace {

// Converts a BSTR and frees it, so the caller must not use or free the string afterwards. A null
// BSTR, which is what a getter that fails leaves behind here, gives an empty string. The first
// call only measures: UTF-8 may need more bytes than there are UTF-16 units, so the output is
// sized from its answer.
std::string Utf8(BSTR text) {
    if (!text) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, int(SysStringLen(text)), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, int(SysStringLen(text)), out.data(), length, nullptr, nullptr);
    SysFreeString(text);
    return out;
}

// The child argument that means the object asked rather than one of its children.
VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// One reference to an IAccessible, released at the end of its scope.
class Object {
public:
    // Takes over the caller's reference without adding one, so the caller must not release p as
    // well.
    explicit Object(IAccessible* p = nullptr) : p_(p) {}
    // Trades the IDispatch reference for an IAccessible one. The reference passed in is released
    // whether or not the query succeeds; after a failed query the Object is empty.
    explicit Object(IDispatch* d) {
        if (d) {
            d->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&p_));
            d->Release();
        }
    }
    // The source is left null, so the reference is released once, even when a vector moves its
    // elements as it grows.
    Object(Object&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object() {
        if (p_) p_->Release();
    }
    // The calls through p_, here and in the readers below, need a non-empty Object; test it with
    // the bool conversion first.
    IAccessible* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    std::string Name() const {
        BSTR b = nullptr;
        p_->get_accName(Self(), &b);
        return Utf8(b);
    }
    std::string Value() const {
        BSTR b = nullptr;
        p_->get_accValue(Self(), &b);
        return Utf8(b);
    }
    long Role() const {
        VARIANT v;
        VariantInit(&v);
        p_->get_accRole(Self(), &v);
        return v.lVal;
    }
    long State() const {
        VARIANT v;
        VariantInit(&v);
        p_->get_accState(Self(), &v);
        return v.lVal;
    }
    // Through AccessibleChildren, as screen readers walk a tree.
    std::vector<Object> Children() const {
        // The count sizes the array that AccessibleChildren fills; it may fill fewer entries, so
        // only the first got are read.
        long count = 0;
        p_->get_accChildCount(&count);
        std::vector<VARIANT> items(static_cast<std::size_t>(count));
        long got = 0;
        std::vector<Object> children;
        if (count == 0 || FAILED(AccessibleChildren(p_, 0, count, items.data(), &got))) return children;
        for (long i = 0; i < got; ++i) {
            // A VT_DISPATCH entry comes with a reference, which the new Object takes over.
            // Anything else is cleared here, as no Object would free it.
            if (items[std::size_t(i)].vt == VT_DISPATCH) children.emplace_back(items[std::size_t(i)].pdispVal);
            else VariantClear(&items[std::size_t(i)]);
        }
        return children;
    }
    // The match is moved out of the temporary list, and the other children are released with that
    // list. With no match the test is marked failed but goes on, and the caller gets an empty
    // Object.
    Object Named(const std::string& name) const {
        for (Object& c : Children())
            if (c.Name() == name) return std::move(c);
        ADD_FAILURE() << "no child named " << name;
        return Object{};
    }

private:
    IAccessible* p_ = nullptr;
};

// Alpha, Beta, a disabled display, Gamma (Cancel) and Delta, under a title label.
platform::FormLayout TestLayout() {
    platform::FormLayout l = testsupport::FourButtonLayout();
    l.caption = "Test window";
    // The label goes in front of the buttons, which makes it child 1 and Alpha child 2. Its
    // doubled ampersand stands for a literal one, so its accessible name is "A & B".
    l.controls.insert(l.controls.begin(), testsupport::TitleLabelLayout("Title", "A && B", 200));
    return l;
}

// The bridge is built after the base fixture's app and host and destroyed before them, so both
// outlive it.
struct Msaa : AppFixture {
    msaa::Bridge bridge{app, host, "tester"};
    Object WindowObject(platform::Form& form) {
        return Object(static_cast<IAccessible*>(bridge.ObjectOfWindow(form.Handle())));
    }
};

TEST_F(Msaa, AWindowsChildrenHaveTheirNamesRolesAndStates) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    const Object window = WindowObject(form);
    ASSERT_TRUE(window);
    EXPECT_EQ(window.Name(), "Test window");
    EXPECT_EQ(window.Role(), ROLE_SYSTEM_CLIENT);

    struct Row {
        const char* name;
        long role;
        long set;      // bits that must be there
        long cleared;  // bits that must not
    };
    const Row rows[] = {
        {.name = "A & B", .role = ROLE_SYSTEM_STATICTEXT, .set = 0, .cleared = STATE_SYSTEM_FOCUSABLE},
        {.name = "Alpha", .role = ROLE_SYSTEM_PUSHBUTTON, .set = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED,
         .cleared = STATE_SYSTEM_UNAVAILABLE},
        {.name = "Beta", .role = ROLE_SYSTEM_PUSHBUTTON, .set = STATE_SYSTEM_FOCUSABLE,
         .cleared = STATE_SYSTEM_FOCUSED | STATE_SYSTEM_UNAVAILABLE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Object child = window.Named(row.name);
        ASSERT_TRUE(child);
        EXPECT_EQ(child.Role(), row.role);
        // Compares under the mask, so every bit of set must be present, while bits in neither mask
        // may have any value.
        EXPECT_EQ(child.State() & row.set, row.set);
        EXPECT_EQ(child.State() & row.cleared, 0);
    }
    // The disabled display: unavailable, a text.
    std::vector<Object> children = window.Children();
    // Without this flag the loop would pass just as well if no child had the text role.
    bool sawDisplay = false;
    for (const Object& c : children) {
        if (c.Role() != ROLE_SYSTEM_TEXT) continue;
        sawDisplay = true;
        EXPECT_EQ(c.State() & STATE_SYSTEM_UNAVAILABLE, STATE_SYSTEM_UNAVAILABLE);
    }
    EXPECT_TRUE(sawDisplay);
}

TEST_F(Msaa, ChildrenByPositionAndObjectsByTheirNegatedNumber) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    const Object window = WindowObject(form);
    long count = 0;
    ASSERT_EQ(window->get_accChildCount(&count), S_OK);
    ASSERT_GT(count, 2);
    VARIANT at;
    VariantInit(&at);
    at.vt = VT_I4;
    // Positive child numbers are positions counted from 1, so 2 is Alpha, after the label, and
    // count + 1 is the first one past the end.
    at.lVal = 2;
    IDispatch* second = nullptr;
    ASSERT_EQ(window->get_accChild(at, &second), S_OK);
    EXPECT_EQ(Object(second).Name(), "Alpha");
    at.lVal = count + 1;
    IDispatch* none = nullptr;
    EXPECT_EQ(window->get_accChild(at, &none), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
    // The numbers the WinEvents name.
    const a11y::Id beta = [&] {
        for (a11y::Id id : bridge.Tree().Children(*bridge.Tree().WindowObject(form.Handle())))
            if (bridge.Tree().Name(id) == "Beta") return id;
        return a11y::kApplication;
    }();
    // The minus sign keeps object numbers apart from positions.
    at.lVal = -long(beta);
    IDispatch* byNumber = nullptr;
    ASSERT_EQ(window->get_accChild(at, &byNumber), S_OK);
    EXPECT_EQ(Object(byNumber).Name(), "Beta");
    // A string is no child argument.
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = nullptr;
    BSTR name = nullptr;
    EXPECT_EQ(window->get_accName(text, &name), E_INVALIDARG);
}

TEST_F(Msaa, TheDefaultActionPressesTheButtonOnTheNextIdleTurn) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    // Empties the log of whatever showing the form wrote, so that what is read later comes from
    // the action alone.
    TakeLog();
    const Object beta = WindowObject(form).Named("Beta");
    BSTR action = nullptr;
    ASSERT_EQ(beta->get_accDefaultAction(Self(), &action), S_OK);
    EXPECT_EQ(Utf8(action), "Press");
    BSTR shortcut = nullptr;
    ASSERT_EQ(beta->get_accKeyboardShortcut(Self(), &shortcut), S_OK);
    EXPECT_EQ(Utf8(shortcut), "Alt+B");
    // The request only queues the press; the click appears in the log once Run has turned the
    // loop.
    EXPECT_EQ(beta->accDoDefaultAction(Self()), S_OK);
    EXPECT_TRUE(TakeLog().empty()) << "not inside the request";
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
    ButtonNamed(form, "Beta").SetEnabled(false);
    // S_FALSE is a success code, so FAILED would not tell it from S_OK. The Run that follows shows
    // that no press was queued either.
    EXPECT_EQ(beta->accDoDefaultAction(Self()), S_FALSE) << "a disabled button is not pressed";
    Run();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Msaa, ADisplaysValueIsWhatItShows) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    platform::DisplayControl* display = nullptr;
    for (platform::Control* c : form.Controls())
        if (auto* d = dynamic_cast<platform::DisplayControl*>(c)) display = d;
    ASSERT_NE(display, nullptr);
    display->SetText("12");
    Run();
    // The window's Object may be gone before the first pass, but each child holds its own
    // reference.
    for (const Object& c : WindowObject(form).Children()) {
        if (c.Role() != ROLE_SYSTEM_TEXT) continue;
        EXPECT_EQ(c.Value(), "12");
    }
}

// Here the bridge is still alive and only the window goes, so the answer is E_INVALIDARG; a bridge
// that is gone gives RPC_E_DISCONNECTED, tested at the end.
TEST_F(Msaa, AnObjectKeptPastItsWindowOrTheBridgeAnswersWithoutTouchingThem) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    Object beta = WindowObject(form).Named("Beta");
    form.Destroy();
    Run();
    BSTR name = nullptr;
    EXPECT_EQ(beta->get_accName(Self(), &name), E_INVALIDARG);
    EXPECT_EQ(name, nullptr);
}

// Modifiers keep their order and are joined with plus signs, and the key letter is raised:
// "<Control><Alt>x" becomes "Control+Alt+X". An empty binding stays empty.
TEST(MsaaWords, ShortcutsAndActionsInWindowsNotation) {
    struct Case {
        const char* binding;
        const char* text;
    };
    const Case cases[] = {{.binding = "<Alt>d", .text = "Alt+D"},
                          {.binding = "<Control><Alt>x", .text = "Control+Alt+X"},
                          {.binding = "", .text = ""}};
    for (const Case& c : cases) EXPECT_EQ(msaa::ShortcutText(c.binding), c.text) << c.binding;
    EXPECT_EQ(msaa::ActionText("click"), "Press");
}

}  // namespace

// Uses a rig of its own because the Msaa fixture's bridge lives as long as the test; here it must
// end halfway through.
TEST(MsaaBridgeGone, ObjectsHeldPastTheBridgeSayTheyAreDisconnected) {
    testsupport::AppRig rig;
    auto& form = rig.MakeForm(TestLayout());
    form.Show();
    rig.Run();
    // A plain pointer declared outside the block, so that its reference survives the bridge.
    IAccessible* window = nullptr;
    {
        msaa::Bridge bridge{rig.app, rig.host, "tester"};
        window = static_cast<IAccessible*>(bridge.ObjectOfWindow(form.Handle()));
        ASSERT_NE(window, nullptr);
    }
    long count = 0;
    EXPECT_EQ(window->get_accChildCount(&count), RPC_E_DISCONNECTED);
    // The reference is still the test's to give back, and releasing it must work with the bridge
    // already destroyed.
    window->Release();
}
