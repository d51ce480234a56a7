// The message loop, turn for turn: the hook first, then the dialog keys,
// then translation into characters, then dispatch; a message taken by a
// stage goes no further.

#include <gtest/gtest.h>

#include "support/AppFixture.h"

#include "platform/DisplayControl.h"
#include "platform/KeyTranslation.h"

using namespace platform;
using testsupport::AppFixture;

namespace {

using Loop = AppFixture;

TEST_F(Loop, ClickOnButtonRunsItsHandler) {
    auto& form = MakeForm(testsupport::FourButtonLayout());
    form.Show();
    host.Click(form.Handle(), {20, 20});
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Alpha"});
}

}  // namespace
