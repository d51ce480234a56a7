// The loop's key filter: keys go to it before anything else sees them; a key
// it asks about waits, with the input behind it, for its answer.

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/hostapi/KeyFilter.h"
#include "support/AppFixture.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::LoggingForm;

namespace {

// Asks about every key (or none) and logs what it was asked, and since when
// each key was held.
struct RecordingFilter : KeyFilter {
    bool asking = true;
    std::vector<Message> asked;
    std::vector<std::chrono::steady_clock::time_point> heldSince;
    bool Ask(const Message& key, std::chrono::steady_clock::time_point since) override {
        asked.push_back(key);
        heldSince.push_back(since);
        return asking;
    }
};

struct KeyGateLoop : AppFixture {
    LoggingForm* form = nullptr;
    RecordingFilter filter;
    // The form is shown and the loop run before the filter goes in, and the log is emptied last,
    // so neither `asked` nor the log holds anything from the setup when a test starts.
    KeyGateLoop() {
        form = &MakeForm(testsupport::FourButtonLayout());
        form->Show();
        Run();
        TakeLog();
        app.SetKeyFilter(&filter);
    }
    // `filter` is a member of this class and is destroyed before the base part that holds `app`,
    // so the loop has to let go of the pointer first.
    ~KeyGateLoop() override { app.SetKeyFilter(nullptr); }
};

TEST_F(KeyGateLoop, AKeyWaitsForItsAnswerAndAConsumedOneNeverTypesItsCharacter) {
    struct Case {
        bool consumed;
        std::vector<std::string> log;
    };
    // 120 is the character code of 'x'. The answer false lets the key type it, and the answer true
    // leaves the log empty.
    for (const Case& c : std::vector<Case>{{false, {"key Alpha 120"}}, {true, {}}}) {
        host.KeyDown('X', 'x');
        Run();
        ASSERT_EQ(filter.asked.size(), 1u);
        EXPECT_EQ(filter.asked[0].code, WM_KEYDOWN);
        EXPECT_TRUE(TakeLog().empty()) << "the key went on before its answer";
        app.AnswerKey(c.consumed);
        Run();
        EXPECT_EQ(TakeLog(), c.log) << (c.consumed ? "consumed" : "not consumed");
        EXPECT_EQ(filter.asked.size(), 1u) << "asked once, not again on its way back";
        filter.asked.clear();
    }
}

TEST_F(KeyGateLoop, InputTypedMeanwhileKeepsItsOrderAndEachKeyIsAskedInTurn) {
    host.KeyDown('X', 'x');
    host.KeyUp('X');
    host.Click(form->Handle(), {30, 20});  // Alpha
    host.KeyDown('Y', 'y');
    Run();
    ASSERT_EQ(filter.asked.size(), 1u) << "one question at a time";
    const auto firstAnswered = std::chrono::steady_clock::now();
    app.AnswerKey(false);
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 120"}))
        << "the click waits behind the next key's question";
    ASSERT_EQ(filter.asked.size(), 2u);
    EXPECT_EQ(filter.asked[1].code, WM_KEYUP);
    // Its wait is counted from when it came, not from when its turn came.
    EXPECT_LT(filter.heldSince[1], firstAnswered);
    EXPECT_LE(filter.heldSince[0], filter.heldSince[1]);
    app.AnswerKey(false);
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click Alpha"}));
    ASSERT_EQ(filter.asked.size(), 3u);
    EXPECT_EQ(filter.asked[2].wParam, std::uint64_t('Y'));
    app.AnswerKey(false);
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 121"}));
}

TEST_F(KeyGateLoop, KeysItDoesNotAskAboutAndEverythingHeldWhenItGoesPassOn) {
    filter.asking = false;
    host.TypeChar('x');
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 120"}));
    EXPECT_EQ(filter.asked.size(), 2u) << "the key-down and the key-up";

    filter.asking = true;
    host.KeyDown('X', 'x');
    host.KeyDown('Y', 'y');
    Run();
    EXPECT_TRUE(TakeLog().empty());
    // Removing the filter releases both X, whose question is still open, and Y waiting behind it,
    // in their order.
    app.SetKeyFilter(nullptr);
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 120", "key Alpha 121"}));
    // An answer with nothing held does nothing.
    app.AnswerKey(true);
    // The stray answer is not kept for the next key, so 'z' still types 122.
    host.TypeChar('z');
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 122"}));
}

}  // namespace
