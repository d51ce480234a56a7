// The accessible tree of forms built from layouts: which objects there are
// and in what order, what they are called, their states and actions, and
// the events the forms' changes become.

#include "a11y/AccessibleTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/Button.h"
#include "platform/forms/DisplayControl.h"
#include "support/AppFixture.h"

using namespace a11y;
using platform::Button;
using platform::DisplayControl;
using testsupport::AppFixture;
using testsupport::ButtonNamed;

namespace {

// Alpha, Beta, a disabled display, Gamma (Cancel) and Delta, under a title label.
platform::FormLayout TestLayout() {
    // The base layout is taken to hold Alpha, Beta, the display, Gamma and Delta in that order;
    // the indices below and in the tests rest on it.
    platform::FormLayout l = testsupport::FourButtonLayout();
    l.caption = "Test window";
    // Inserting at the front moves each control up by one: Alpha is now 1, Beta 2, the display 3,
    // Gamma 4 and Delta 5. The lines that follow therefore write to controls[4], and would reach
    // Delta if they stood before a second insertion. The doubled ampersand stands for one shown
    // ampersand, so the name expected later is "A & B".
    l.controls.insert(l.controls.begin(), testsupport::TitleLabelLayout("Title", "A && B", 200));
    l.controls[4].accessibleName = "Gamma in words";
    // The caption differs from the accessible name, and ends in a blank, so a test can tell which
    // of the two the tree took.
    l.controls[4].caption = "Gamma ";
    return l;
}

// The listener copies events in the order they are told. Tests that check positions such as
// events[0] clear the vector just before the step they watch, so that nothing from building or
// showing the form shifts the count.
struct Tree : AppFixture {
    AccessibleTree tree{app, "tester"};
    std::vector<Event> events;
    Tree() {
        tree.SetListener([this](const Event& e) { events.push_back(e); });
    }
    std::vector<std::string> NamesOf(Id id) {
        std::vector<std::string> names;
        for (Id child : tree.Children(id)) names.push_back(tree.Name(child));
        return names;
    }
    // Looks at direct children only, and the first match wins. A missing name is a non-fatal
    // failure: the test goes on with kApplication, so later failures in the same test may only
    // follow from this one. The display has an empty name, which is why tests reach it by its
    // position, 3, instead.
    Id Child(Id parent, const std::string& name) {
        for (Id child : tree.Children(parent))
            if (tree.Name(child) == name) return child;
        ADD_FAILURE() << "no child named " << name;
        return kApplication;
    }
    // State::Count serves as "whatever state", and then `on` is not looked at either.
    // Saw(ChildRemoved, kApplication), for example, matches the removal of whichever window. It
    // tells that an event came, not when: order has to be checked on the vector itself.
    bool Saw(Event::Kind kind, Id source, State state = State::Count, bool on = false) {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.kind == kind && e.source == source && (state == State::Count || (e.state == state && e.on == on));
        });
    }
};

TEST_F(Tree, VisibleWindowsAndTheirVisibleControlsInTabOrder) {
    auto& form = MakeForm(TestLayout());
    EXPECT_FALSE(std::any_of(events.begin(), events.end(), [](const Event& e) {
        return e.kind == Event::Kind::NameChanged;
    })) << "a window being built tells no names: the caption comes before the accessible name";
    EXPECT_TRUE(tree.Children(kApplication).empty()) << "a hidden window is no child";
    form.Show();
    Run();
    ASSERT_EQ(NamesOf(kApplication), std::vector<std::string>{"Test window"});
    const Id window = tree.Children(kApplication)[0];
    EXPECT_EQ(tree.RoleOf(window), Role::Frame);
    // The label first (no tab order); names without the accelerator marks
    // and the blanks around them; a layout's accessible name over the caption.
    EXPECT_EQ(NamesOf(window), (std::vector<std::string>{"A & B", "Alpha", "Beta", "", "Gamma in words", "Delta"}));
    EXPECT_EQ(tree.Description(Child(window, "Gamma in words")), "")
        << "the caption the name corrects is not read out after it";
    EXPECT_EQ(tree.RoleOf(tree.Children(window)[3]), Role::Text);
    EXPECT_EQ(tree.Parent(Child(window, "Beta")), window);
    // Counted from 0 in the same order as Children: the title is 0, Alpha 1, Beta 2.
    EXPECT_EQ(tree.IndexInParent(Child(window, "Beta")), 2);

    // The list is asked for again without turning the loop, so the tree has to answer from the
    // control's present visibility. The display moves from position 3 to 2 here.
    ButtonNamed(form, "Beta").Hide();
    EXPECT_EQ(NamesOf(window), (std::vector<std::string>{"A & B", "Alpha", "", "Gamma in words", "Delta"}));
    form.Hide();
    EXPECT_TRUE(tree.Children(kApplication).empty());
}

TEST_F(Tree, StatesFollowFocusEmphasisAndActivation) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    const Id window = tree.Children(kApplication)[0];
    const Id alpha = Child(window, "Alpha");
    const Id beta = Child(window, "Beta");
    // The sets are compared whole, so a state too many fails as surely as one missing. The window
    // is not focusable itself; the focus belongs to Alpha.
    EXPECT_EQ(tree.States(window),
              (StateSet{State::Active, State::Enabled, State::Sensitive, State::Showing, State::Visible}));
    EXPECT_EQ(tree.States(alpha), (StateSet{State::Enabled, State::Sensitive, State::Showing, State::Visible,
                                            State::Focusable, State::Focused, State::Default}));
    // Default moves along with the focus from button to button. Both the states and the two events
    // are expected at once, with no turn of the loop between.
    form.FocusControl(&ButtonNamed(form, "Beta"));
    EXPECT_FALSE(tree.States(alpha).Has(State::Focused));
    EXPECT_TRUE(tree.States(beta).Has(State::Focused) && tree.States(beta).Has(State::Default));
    EXPECT_TRUE(Saw(Event::Kind::StateChanged, alpha, State::Focused, false));
    EXPECT_TRUE(Saw(Event::Kind::StateChanged, beta, State::Focused, true));

    ButtonNamed(form, "Delta").SetEnabled(false);
    const StateSet delta = tree.States(Child(window, "Delta"));
    EXPECT_FALSE(delta.Has(State::Enabled) || delta.Has(State::Sensitive) || delta.Has(State::Focusable));
    // The display is disabled in the layout, so it lacks Focusable as Delta does.
    const StateSet display = tree.States(tree.Children(window)[3]);
    EXPECT_TRUE(display.Has(State::SingleLine) && !display.Has(State::Focusable));
}

// A window a modal box has disabled takes no input: its controls, enabled
// themselves, are not sensitive, and are told so when it is disabled.
TEST_F(Tree, TheControlsOfADisabledWindowAreNotSensitive) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    const Id window = tree.Children(kApplication)[0];
    const Id alpha = Child(window, "Alpha");
    events.clear();
    form.SetEnabled(false);
    Run();
    EXPECT_FALSE(tree.States(window).Has(State::Sensitive));
    EXPECT_TRUE(tree.States(alpha).Has(State::Enabled));
    EXPECT_FALSE(tree.States(alpha).Has(State::Sensitive));
    // Sensitive needs both the control and its window enabled. Switching the button off and on
    // changes its own half only, so no event may claim that it became sensitive while the window
    // is still disabled.
    ButtonNamed(form, "Alpha").SetEnabled(false);
    ButtonNamed(form, "Alpha").SetEnabled(true);
    Run();
    EXPECT_FALSE(Saw(Event::Kind::StateChanged, alpha, State::Sensitive, true))
        << "re-enabled on a disabled window, the control is still not sensitive";
    form.SetEnabled(true);
    EXPECT_TRUE(tree.States(alpha).Has(State::Sensitive));
}

// A hidden window's removal names where it stood among the windows shown
// then, which is all a screen reader's list of them holds.
TEST_F(Tree, AHiddenWindowIsRemovedFromWhereItStoodAmongTheShownOnes) {
    // Made first and left hidden on purpose: if the index counted hidden forms too, Second would
    // stand at 2, not at the 1 expected below.
    auto& never = MakeForm(testsupport::FourButtonLayout("Never shown"));
    auto& first = MakeForm(testsupport::FourButtonLayout("First"));
    auto& second = MakeForm(testsupport::FourButtonLayout("Second"));
    first.Show();
    second.Show();
    Run();
    ASSERT_FALSE(never.Visible());
    // The id is fetched while the window is still shown, since a hidden one is not among the
    // children and could not be found this way afterwards.
    const Id two = tree.Children(kApplication)[1];
    events.clear();
    second.Hide();
    Run();
    const auto removed = std::find_if(events.begin(), events.end(),
                                      [](const Event& e) { return e.kind == Event::Kind::ChildRemoved; });
    ASSERT_NE(removed, events.end());
    EXPECT_EQ(removed->child, two);
    EXPECT_EQ(removed->index, 1);
}

TEST_F(Tree, ShowingHidingActivatingAndDestroyingAreAnnounced) {
    auto& first = MakeForm(TestLayout());
    first.Show();
    auto& second = MakeForm(testsupport::FourButtonLayout("Second"));
    // Kept as a value, so that the lookup after Destroy needs nothing from the form that is gone.
    const platform::WindowHandle secondHandle = second.Handle();
    // The form is built before this and shown after it, so events[0] below is the first event of
    // the showing, not of the building.
    events.clear();
    second.Show();
    Run();
    const Id one = tree.Children(kApplication)[0];
    const Id two = tree.Children(kApplication)[1];
    ASSERT_FALSE(events.empty());
    // The window must be introduced before anything else is told about it, or a listener would
    // meet an id it does not know. First stands at 0, hence index 1.
    EXPECT_EQ(events[0].kind, Event::Kind::ChildAdded);
    EXPECT_EQ(events[0].child, two);
    EXPECT_EQ(events[0].index, 1);
    EXPECT_TRUE(Saw(Event::Kind::WindowCreated, two));
    EXPECT_TRUE(Saw(Event::Kind::WindowDeactivated, one));
    EXPECT_TRUE(Saw(Event::Kind::WindowActivated, two));
    // The new window's focus is told with its activation, after it.
    const auto activated = std::find_if(events.begin(), events.end(), [&](const Event& e) {
        return e.kind == Event::Kind::WindowActivated && e.source == two;
    });
    const Id focus = Child(two, "Alpha");
    // The search begins at the activation, so a focus event told before it does not count. Had no
    // activation come, the range would be empty and any_of false, which fails the test as well.
    EXPECT_TRUE(std::any_of(activated, events.end(), [&](const Event& e) {
        return e.kind == Event::Kind::StateChanged && e.source == focus && e.state == State::Focused && e.on;
    }));

    events.clear();
    second.Destroy();
    Run();
    EXPECT_TRUE(Saw(Event::Kind::ChildRemoved, kApplication));
    EXPECT_TRUE(Saw(Event::Kind::WindowDestroyed, two));
    EXPECT_EQ(app.FindForm(secondHandle), nullptr);
    // Gone for good: the window and its controls are unknown from now on.
    EXPECT_FALSE(tree.Exists(two));
    EXPECT_FALSE(tree.Exists(focus));
    // An id may be kept by a client longer than its object lives. Each question about it must
    // therefore have a harmless answer: an empty name, no children, an action refused. The ids
    // `two` and `focus` were taken while the window lived.
    EXPECT_EQ(tree.Name(focus), "");
    EXPECT_TRUE(tree.Children(two).empty());
    EXPECT_FALSE(tree.DoAction(focus, 0));
    EXPECT_TRUE(tree.Exists(one));
}

TEST_F(Tree, ADisplaysNewTextIsAnnouncedAsTheOldRemovedAndTheNewInserted) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    auto* display = dynamic_cast<DisplayControl*>(form.FindControl("Display"));
    ASSERT_NE(display, nullptr);
    // Gives the display a known old text. Without it the removal checked below would carry
    // whatever the layout began with.
    display->SetText("12");
    events.clear();
    display->SetText("3");
    const Id window = tree.Children(kApplication)[0];
    const Id id = tree.Children(window)[3];
    EXPECT_EQ(tree.Text(id), "3");
    // An assertion, not an expectation: the lines below index up to events[3] and would read past
    // the end of a shorter vector.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Event::Kind::TextRemoved);
    EXPECT_EQ(events[0].text, "12");
    EXPECT_EQ(events[1].kind, Event::Kind::TextInserted);
    EXPECT_EQ(events[1].text, "3");
    // The news, with the object that has the focus, through which readers
    // that speak only about it are told.
    EXPECT_EQ(events[2].kind, Event::Kind::Announcement);
    EXPECT_EQ(events[2].source, id);
    EXPECT_EQ(events[2].text, "3");
    // In an announcement `child` does not name a child of the source: it carries the focused
    // control, here Alpha, while the source stays the display.
    EXPECT_EQ(events[2].child, Child(window, "Alpha"));
    EXPECT_TRUE(tree.States(events[2].child).Has(State::Focused));
    EXPECT_EQ(events[3].kind, Event::Kind::NameChanged);
    events.clear();
    display->SetText("3");
    EXPECT_TRUE(events.empty()) << "the same text again is no change";

    form.Hide();
    Run();
    events.clear();
    // Hiding silences the announcement only; the text events still come, so a listener that keeps
    // a copy of the text stays right.
    display->SetText("4");
    EXPECT_FALSE(Saw(Event::Kind::Announcement, id)) << "a hidden window has no news";
    EXPECT_TRUE(Saw(Event::Kind::TextInserted, id));
}

TEST_F(Tree, ActivationIsToldAgainForAListenerThatCameLater) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    const Id window = tree.Children(kApplication)[0];
    events.clear();
    tree.RepeatActivation();
    // Exactly three: the window's activation, its Active state and the focus of its control. An
    // exact count also shows that nothing else, such as the window's being added, is told a second
    // time. The activation has to come first; the order of the other two is left open.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Event::Kind::WindowActivated);
    EXPECT_EQ(events[0].source, window);
    EXPECT_TRUE(Saw(Event::Kind::StateChanged, window, State::Active, true));
    EXPECT_TRUE(Saw(Event::Kind::StateChanged, Child(window, "Alpha"), State::Focused, true));
}

TEST_F(Tree, AClickAskedForRunsOnTheNextIdleTurnAndOnlyWhileTheButtonCanBeClicked) {
    auto& form = MakeForm(TestLayout());
    form.Show();
    Run();
    TakeLog();
    const Id window = tree.Children(kApplication)[0];
    const Id beta = Child(window, "Beta");
    ASSERT_EQ(tree.Actions(beta).size(), 1u);
    EXPECT_EQ(tree.Actions(beta)[0].name, "click");
    EXPECT_EQ(tree.Actions(beta)[0].keyBinding, "<Alt>b");
    EXPECT_EQ(tree.Actions(Child(window, "Delta"))[0].keyBinding, "") << "no accelerator, no binding";

    // True means that the request was accepted, not that the click has happened. The log stays
    // empty until Run gives the idle turn.
    EXPECT_TRUE(tree.DoAction(beta, 0));
    EXPECT_TRUE(TakeLog().empty()) << "not inside the request";
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});

    EXPECT_FALSE(tree.DoAction(beta, 1)) << "there is one action";
    EXPECT_FALSE(tree.DoAction(window, 0)) << "a window has none";
    form.SetEnabled(false);
    EXPECT_FALSE(tree.DoAction(beta, 0)) << "behind a modal box";
    form.SetEnabled(true);
    // Asked for, then disabled before the idle turn: not clicked.
    EXPECT_TRUE(tree.DoAction(beta, 0));
    // The button is checked twice, when the click is asked for and again when it is about to run.
    // With the first check alone the log would hold "click Beta" here.
    ButtonNamed(form, "Beta").SetEnabled(false);
    Run();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Tree, ExtentsAreOnTheScreenBelowTheWindowsFrame) {
    auto& form = MakeForm(TestLayout());  // at (100, 50), frame 3, 22, 3, 3
    form.Show();
    Run();
    const Id window = tree.Children(kApplication)[0];
    // A window's extents include its frame, while a control's Bounds count from inside it. Alpha's
    // screen position is thus the window's origin plus the left and top frame: 100 + 3 = 103
    // across and 50 + 22 = 72 down, plus its own offset.
    EXPECT_EQ(tree.Extents(window), (platform::Rect{100, 50, form.OuterWidth(), form.OuterHeight()}));
    const platform::Rect alpha = ButtonNamed(form, "Alpha").Bounds();
    EXPECT_EQ(tree.Extents(Child(window, "Alpha")),
              (platform::Rect{100 + 3 + alpha.left, 50 + 22 + alpha.top, alpha.width, alpha.height}));
    EXPECT_EQ(tree.ChildAtPoint(window, {100 + 3 + alpha.left + 1, 50 + 22 + alpha.top + 1}), Child(window, "Alpha"));
    // The point is in screen coordinates: (0, 0) lies left of and above a window at (100, 50), so
    // no child is there. Taken as relative to the window it would be the window's own corner.
    EXPECT_EQ(tree.ChildAtPoint(window, {0, 0}), std::nullopt);
}

TEST_F(Tree, TheErrorBoxIsAnAlertThatSaysItsMessage) {
    MakeForm(TestLayout()).Show();
    Run();
    std::vector<std::string> seen;
    host.SetMessageBoxRule([&](const platform::MessageBoxRequest&) { return false; });
    // The box's own loop runs the idle turns: the tree is read from there.
    tree.SetIdleWork([&] {
        for (Id w : tree.Children(kApplication)) {
            if (tree.RoleOf(w) != Role::Alert) continue;
            for (Id c : tree.Children(w))
                seen.push_back(std::string(tree.RoleOf(c) == Role::Label ? "label " : "") + tree.Name(c));
            // Setting a result ends the box's loop; without it ShowException would not return. The
            // idle work may run more than once before that and add the same names again, so the
            // checks below look only at the first and last entries, which repetition does not
            // change.
            for (platform::Form* f : app.Forms())
                if (f->Role() == platform::WindowRole::Dialog) f->SetModalResult(platform::ModalResult::Ok);
        }
    });
    app.ShowException(numbers::Exception("Something went wrong"));
    ASSERT_FALSE(seen.empty());
    // rfind from position 0 is a "starts with" test: the label may go on after the message.
    EXPECT_EQ(seen[0].rfind("label Something went wrong", 0), 0u) << seen[0];
    EXPECT_EQ(seen.back(), "OK");
}

}  // namespace
