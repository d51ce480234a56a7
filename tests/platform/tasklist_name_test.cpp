// The desktop's task list names the program by the application title, given
// to the main form's window whichever of the two comes first; the window's
// own title stays the form's.

#include <string>

#include <gtest/gtest.h>

#include "support/AppFixture.h"

using namespace platform;
using testsupport::AppRig;

namespace {

std::optional<std::string> TaskListName(const AppRig& rig, const Form& form) {
    const HeadlessHost::WindowState* w = rig.host.Window(form.Handle());
    return w ? w->taskListName : std::nullopt;
}

TEST(TaskListName, IsTheApplicationTitleWhetherSetBeforeOrAfterTheMainForm) {
    for (const bool titleFirst : {true, false}) {
        SCOPED_TRACE(titleFirst ? "title first" : "main form first");
        AppRig rig;
        if (titleFirst) rig.app.SetTitle("Example application");
        Form& main = rig.MakeForm(testsupport::FourButtonLayout("MainForm"));
        if (!titleFirst) {
            EXPECT_EQ(TaskListName(rig, main), "") << "no title yet: the window's own title shows";
            rig.app.SetTitle("Example application");
        }
        EXPECT_EQ(TaskListName(rig, main), "Example application");
        EXPECT_EQ(rig.host.Window(main.Handle())->options.title, "MainForm");
    }
}

TEST(TaskListName, FollowsTheTitleCutToWhatReadsBackAndStaysOffOtherWindows) {
    AppRig rig;
    Form& main = rig.MakeForm(testsupport::FourButtonLayout("MainForm"));
    Form& other = rig.MakeForm(testsupport::FourButtonLayout("Other"));
    rig.app.SetTitle("First");
    rig.app.SetTitle(std::string(300, 'x'));
    EXPECT_EQ(TaskListName(rig, main), std::string(255, 'x'));
    main.SetTitle("Renamed");
    EXPECT_EQ(TaskListName(rig, main), std::string(255, 'x')) << "the form's title is not the task-list name";
    EXPECT_EQ(TaskListName(rig, other), std::nullopt);
}

// The icon goes to every window, before or after it is made, at the size the
// desktop shows it, however large the picture it came from.
TEST(TaskListIcon, EveryWindowGetsTheIconShrunkForTheTaskList) {
    AppRig rig;
    Form& before = rig.MakeForm(testsupport::FourButtonLayout("MainForm"));
    Bitmap large;
    large.width = 256;
    large.height = 128;
    large.pixels.assign(std::size_t(256) * 128, 0x808080);
    rig.app.SetIcon(large);
    Form& after = rig.MakeForm(testsupport::FourButtonLayout("Other"));
    for (const Form* f : {&before, &after}) {
        ASSERT_NE(rig.host.Window(f->Handle()), nullptr);
        EXPECT_EQ(rig.host.Window(f->Handle())->iconSize, (Size{64, 32})) << f->Title();
    }
}

}  // namespace
