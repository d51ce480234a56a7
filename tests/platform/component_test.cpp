// Owner lists, destruction order and form names.

#include <gtest/gtest.h>

#include "support/AppFixture.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::LoggingForm;

namespace {

// Checks who destroys whom, in what order, and what the application still knows of a form that has
// gone. The owner list tests build trees of plain components that log their name from the
// destructor, so the log reads as the order of destruction. The form tests use a second list,
// filled from OnDestroy, which also tells whether other windows were still visible at that moment.
// Both lists are held by reference or pointer and must outlive the components that write to them.
class Logged : public Component {
public:
    Logged(Component& owner, std::string name, std::vector<std::string>& log) : Component(&owner), log_(&log) {
        SetName(std::move(name));
    }
    ~Logged() override { log_->push_back(Name()); }

private:
    std::vector<std::string>* log_;
};

// c1, c2 (owning g) and c3 under root; returns c2.
Logged& BuildTree(Component& root, std::vector<std::string>& log) {
    root.Create<Logged>("c1", log);
    auto& c2 = root.Create<Logged>("c2", log);
    c2.Create<Logged>("g", log);
    root.Create<Logged>("c3", log);
    return c2;
}

TEST(OwnerList, DestroysChildrenNewestFirstAndDepthFirst) {
    std::vector<std::string> log;
    {
        // The inner scope ends root's life while the log still exists to be written to and read.
        Component root(nullptr);
        BuildTree(root, log);
        EXPECT_EQ(root.ComponentCount(), 3u);
    }
    // Siblings go newest first, and c2 is logged before the g it owns, because the body of ~Logged
    // runs before its Component base is torn down.
    EXPECT_EQ(log, (std::vector<std::string>{"c3", "c2", "g", "c1"}));
}

TEST(OwnerList, ComponentDestroyedEarlierLeavesItsOwnersList) {
    std::vector<std::string> log;
    {
        Component root(nullptr);
        Logged& c2 = BuildTree(root, log);
        // The reference is dead after this call: the next line finds c2's destructor already
        // logged, without any Run.
        c2.Destroy();
        EXPECT_EQ(log, (std::vector<std::string>{"c2", "g"}));
        ASSERT_EQ(root.ComponentCount(), 2u);
        EXPECT_EQ(root.ComponentAt(0).Name(), "c1");
        EXPECT_EQ(root.ComponentAt(1).Name(), "c3");
    }
    // c2 and g appear once each, so root did not try to destroy them a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"c2", "g", "c3", "c1"}));
}

class NamedForm : public LoggingForm {
public:
    NamedForm(Component& owner, const FormLayout& l, std::vector<std::string>& log, std::vector<std::string>& events)
        : LoggingForm(owner, l, log) {
        OnDestroy = [this, &events](Component*) {
            // At shutdown every window is hidden before the first one goes.
            std::string others;
            for (Form* f : App()->Forms())
                if (f != this && f->Visible()) others += " " + f->Name();
            // If Form1 were still shown when Calculator went, the entry would read "destroy
            // Calculator while visible: Form1" and fail the comparisons below.
            events.push_back("destroy " + Name() + (others.empty() ? "" : " while visible:" + others));
        };
    }
};

struct Forms : AppFixture {
    std::vector<std::string> events;
    // The forms log into `events` as they go, so they must go before it.
    ~Forms() override { app.Shutdown(); }
    NamedForm& Make(Component& owner, const std::string& name) {
        return owner.Create<NamedForm>(testsupport::FourButtonLayout(name), log, events);
    }
};

TEST_F(Forms, NamesAreUniqueWithoutCaseAndFreedWhenDestroyed) {
    auto& first = Make(app, "Calculator");
    auto& second = Make(app, "Calculator");
    auto& third = Make(app, "calculator");
    EXPECT_EQ(first.Name(), "Calculator");
    EXPECT_EQ(second.Name(), "Calculator_1");
    // The spelling is kept but compared without case: "calculator" clashes with Calculator and
    // "calculator_1" with Calculator_1, which leaves 2.
    EXPECT_EQ(third.Name(), "calculator_2");
    EXPECT_EQ(second.Title(), "Calculator_1") << "without a caption the title shows the name";
    EXPECT_EQ(host.Window(second.Handle())->options.title, "Calculator_1");
    first.Hide();
    EXPECT_EQ(Make(app, "Calculator").Name(), "Calculator_3") << "a hidden form keeps its name";
    second.Destroy();
    // The lowest free number is taken again; numbering does not go on to 4 although 3 is in use.
    EXPECT_EQ(Make(app, "Calculator").Name(), "Calculator_1") << "a destroyed form's name is free again";
}

TEST_F(Forms, CaptionIsTheTitleAndLeavesTheNameAlone) {
    FormLayout l = testsupport::FourButtonLayout("Form1");
    l.caption = "Main title";
    auto& form = MakeForm(l);
    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Title(), "Main title");
}

TEST_F(Forms, MainFormIsTheFirstCreatedThroughTheApplication) {
    auto& main = Make(app, "Form1");
    Make(main, "Owned");
    Make(app, "Later");
    EXPECT_EQ(app.MainForm(), &main);
    EXPECT_EQ(host.Window(main.Handle())->options.role, WindowRole::Main);
    EXPECT_EQ(host.Window(app.Forms()[1]->Handle())->options.transientFor, main.Handle());
}

TEST_F(Forms, DestroyingAFormDestroysTheFormsItOwnsNewestFirst) {
    auto& main = Make(app, "Form1");
    Make(main, "Calculator");
    Make(main, "Calculator");
    main.Destroy();
    // Here the owner comes last, unlike in the Logged trees: these entries come from OnDestroy,
    // and owned forms report before their owner does.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy Calculator_1", "destroy Calculator", "destroy Form1"}));
    EXPECT_TRUE(app.Forms().empty());
    EXPECT_EQ(host.WindowCount(), 0u);
    EXPECT_EQ(app.MainForm(), nullptr);
}

TEST_F(Forms, DestroyedFormsHandleResolvesToNothing) {
    auto& form = Make(app, "Calculator");
    form.Show();
    // Copied out first, because the form may not be touched after Destroy.
    const WindowHandle h = form.Handle();
    form.Destroy();
    EXPECT_EQ(app.FindForm(h), nullptr);
    EXPECT_EQ(app.ActiveForm(), nullptr);
    // A key and a close request for the vanished window must be dropped without reaching any
    // handler.
    host.PressKey(VK_RETURN, 0, 0, h);
    host.Close(h);
    Run();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Forms, ShutdownHidesEveryWindowThenDestroysNewestFirst) {
    auto& main = Make(app, "Form1");
    auto& calc = Make(main, "Calculator");
    main.Show();
    calc.Show();
    Make(main, "Calculator");  // hidden
    // The fixture's destructor calls Shutdown again, so a second call has to cope with an
    // application that is already empty.
    app.Shutdown();
    // No entry carries "while visible", which shows that both windows were hidden before the first
    // form was destroyed.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy Calculator_1", "destroy Calculator", "destroy Form1"}));
    EXPECT_EQ(app.ComponentCount(), 0u);
}

TEST_F(Forms, DestroyedFromItsOwnHandlerTheFormIsOutAtOnceAndFreedWhenTheMessageIsDone) {
    auto& form = Make(app, "Form1");
    // The child logs from its destructor, so its entry marks the moment the form's memory is
    // really given up, as opposed to OnDestroy.
    form.Create<Logged>("child freed", events);
    const WindowHandle h = form.Handle();
    bool outAtOnce = false;
    std::vector<std::string> eventsInHandler;
    testsupport::ButtonNamed(form, "Alpha").OnClick = [&](Component*) {
        form.Destroy();
        outAtOnce = app.FindForm(h) == nullptr && !host.IsVisible(h);
        // A copy, since the list goes on growing after the handler returns.
        eventsInHandler = events;
    };
    form.Show();
    host.PressKey(VK_RETURN);
    Run();
    EXPECT_TRUE(outAtOnce);
    EXPECT_EQ(eventsInHandler, std::vector<std::string>{"destroy Form1"}) << "nothing freed while the handler runs";
    EXPECT_EQ(events, (std::vector<std::string>{"destroy Form1", "child freed"}));
}

TEST_F(Forms, ControlDestroyedEarlierLeavesTheFormAndTheFocus) {
    auto& form = Make(app, "Form1");
    form.Show();
    Control* alpha = form.FindControl("Alpha");
    ASSERT_EQ(form.ActiveControl(), alpha);
    alpha->Destroy();
    EXPECT_EQ(form.FindControl("Alpha"), nullptr);
    // Destroying the focused control leaves no focus at all, whereas hiding or disabling it hands
    // the focus to the next one.
    EXPECT_EQ(form.ActiveControl(), nullptr);
    EXPECT_EQ(form.Controls().size(), 4u);
    host.PressKey(VK_TAB);
    Run();
    // Tab still works from an empty focus. It passes Beta, which is no tab stop.
    EXPECT_EQ(form.ActiveControl()->Name(), "Gamma");
}

}  // namespace
