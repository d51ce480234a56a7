// Start-up: the automation switches, and the address the start-up error
// report gives.

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "app/AutomationSwitches.h"
#include "app/StartUpError.h"
#include "numbers/Exception.h"

namespace {

TEST(AutomationSwitches, OnlyRegistrationAloneEndsBeforeAnyWindow) {
    struct Case {
        std::vector<std::string_view> args;
        bool ends;
    };
    const Case cases[] = {
        {{}, false},
        {{"/regserver"}, true},
        {{"-UNREGSERVER"}, true},
        {{"/RegServer", "file.txt"}, true},
        {{"/regserver", "/embedding"}, false},
        {{"-automation", "-unregserver"}, false},
        {{"regserver"}, false},
        {{"/regserverx"}, false},
        {{"--regserver"}, false},
        {{"/"}, false},
        {{"/embedding"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (std::string_view a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(app::EndsBeforeAnyWindow(c.args), c.ends) << shown;
    }
}

[[gnu::noinline]] numbers::Exception RaiseHere() { return numbers::Exception("here"); }
[[gnu::noinline]] numbers::Exception RaiseThere() { return numbers::Exception("there"); }

// The report names the raising code by its offset in the program's file, the
// same on every run whatever address the file was loaded at.
TEST(StartUpError, AddressIdentifiesTheRaisingCodeWithinTheProgramFile) {
    const numbers::Exception here = RaiseHere();
    const numbers::Exception again = RaiseHere();
    const numbers::Exception there = RaiseThere();
    EXPECT_EQ(app::ModuleOffset(here.RaiseAddress()), app::ModuleOffset(again.RaiseAddress()));
    EXPECT_NE(app::ModuleOffset(here.RaiseAddress()), app::ModuleOffset(there.RaiseAddress()));
    EXPECT_LT(app::ModuleOffset(here.RaiseAddress()), reinterpret_cast<std::uintptr_t>(here.RaiseAddress()))
        << "an offset, not the loaded address";
    EXPECT_LE(app::ModuleOffset(here.RaiseAddress()), 0xFFFFFFFFu) << "fits the report's eight digits";
}

}  // namespace
