// Copy and paste between programs: the keys and the middle button that stand
// for them, what a copy offers, and a paste's answer arriving before the
// input that came after it.

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/Clipboard.h"
#include "platform/forms/EditCommands.h"
#include "platform/debug/MessageText.h"
#include "support/AppFixture.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::LoggingForm;

namespace {

constexpr std::uint8_t S = kModShift, C = kModCtrl, A = kModAlt;
// Letter key codes follow the alphabet, so C is 2 and V is 21 after A; the Ctrl+X row below uses
// 23 in the same way.
constexpr std::uint32_t VK_C = VK_A + 2, VK_V = VK_A + 21;

TEST(EditCommands, KeysOfTheDesktop) {
    struct Case {
        std::uint32_t vk;
        std::uint8_t modifiers;
        std::optional<EditCommand> command;
    };
    // The modifiers have to match as a whole: Ctrl+C copies, but Ctrl+Shift+C and Ctrl+Alt+C are
    // no command, so a test of the Ctrl bit alone would fail here.
    const Case cases[] = {
        {VK_C, C, EditCommand::Copy},     {VK_INSERT, C, EditCommand::Copy},
        {VK_V, C, EditCommand::Paste},    {VK_INSERT, S, EditCommand::Paste},
        {VK_C, 0, std::nullopt},          {VK_C, S, std::nullopt},
        {VK_C, C | S, std::nullopt},      {VK_C, C | A, std::nullopt},
        {VK_V, S, std::nullopt},          {VK_INSERT, 0, std::nullopt},
        {VK_INSERT, C | S, std::nullopt}, {VK_A + 23, C, std::nullopt},  // Ctrl+X: nothing to cut
        {VK_DELETE, S, std::nullopt},
    };
    for (const Case& c : cases) {
        // The initializers are positional. The last one is derived from the Alt bit to keep the
        // message consistent with its modifiers; among these rows it is true just for Ctrl+Alt+C.
        KeyMessage key{true, c.vk, 0, c.modifiers, false, (c.modifiers & A) != 0};
        EXPECT_EQ(EditCommandOfKey(key), c.command) << VirtualKeyName(c.vk) << " modifiers " << int(c.modifiers);
        key.down = false;
        EXPECT_EQ(EditCommandOfKey(key), std::nullopt) << "a key-up is no command";
    }
}

// A form whose copy offers "12", and whose paste logs what came.
struct ClipboardTest : AppFixture {
    // Bound while the fixture is constructed, after the AppFixture base that the tests draw on and
    // before SetUp installs the handler on it.
    LoggingForm& form = MakeForm(testsupport::FourButtonLayout());
    void SetUp() override {
        form.OnEditCommand = [this](EditCommand command) {
            switch (command) {
                // The one byte B7 has to arrive at the host as the two UTF-8 bytes C2 B7; plain
                // digits would look the same in both encodings and not show the conversion.
                case EditCommand::Copy: app.Clipboard().Copy("12\xB7"); break;  // Latin-1 middle dot
                case EditCommand::Paste:
                case EditCommand::PasteSelection:
                    // Both paste commands share this request and differ only in the selection they
                    // read. The limit of 8 is inclusive, and the answer comes through the
                    // callback, which logs it among the form's own events so that tests can check
                    // the order.
                    app.Clipboard().Paste(form,
                                          command == EditCommand::Paste ? Selection::Clipboard : Selection::Primary, 8,
                                          [this](const SelectionText& t) { log.push_back(Answer(t)); });
                    break;
            }
        };
        form.Show();
        Run();
    }
    static std::string Answer(const SelectionText& t) {
        switch (t.outcome) {
            case SelectionText::Outcome::Text: return "text " + t.text;
            case SelectionText::Outcome::TooLong: return "too long";
            case SelectionText::Outcome::NoText: return "none";
            case SelectionText::Outcome::TimedOut: return "timed out";
        }
        // Reached only by a value outside the four enumerators above, since each case returns.
        return "?";
    }
};

TEST_F(ClipboardTest, CopyOffersTheTextAsUtf8AndSelectsItWhereThereIsAPrimarySelection) {
    host.PressKey(VK_C, 0, C);
    Run();
    EXPECT_EQ(host.SelectionContent(Selection::Clipboard), "12\u00B7");
    EXPECT_EQ(host.SelectionContent(Selection::Primary), std::nullopt) << "no primary selection on this host";
    host.SetPrimarySelection(true);
    host.PressKey(VK_INSERT, 0, C);
    Run();
    EXPECT_EQ(host.SelectionContent(Selection::Primary), "12\u00B7");
    // A key that reached the control would have left a "key Alpha" entry, as in the test without a
    // handler.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{}) << "the keys went no further";
    EXPECT_FALSE(app.Clipboard().Copy("")) << "an empty text is nothing to copy";
    EXPECT_EQ(host.SelectionContent(Selection::Clipboard), "12\u00B7");
}

TEST_F(ClipboardTest, WithoutAHandlerTheKeysGoOnToTheControl) {
    form.OnEditCommand = nullptr;
    host.PressKey(VK_V, 0, C);
    Run();
    // Ctrl+V reaches the control as control character 22, V being the 22nd letter.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"key Alpha 22"});
    EXPECT_EQ(host.SelectionRequests(), 0);
}

TEST_F(ClipboardTest, InputAfterAPasteWaitsForItsText) {
    host.SetSelectionContent(Selection::Clipboard, "1.5");
    host.PressKey(VK_V, 0, C);
    // Key and click are queued before Run, so they are already waiting when the paste is handled.
    // The log must still show the text first, then 122, the code of 'z', then the click.
    host.TypeChar('z');
    host.MouseDown(form.Handle(), {20, 20});
    host.MouseUp(form.Handle(), {20, 20});
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"text 1.5", "key Alpha 122", "click Alpha"}));
    EXPECT_FALSE(app.Clipboard().Awaiting());
}

TEST_F(ClipboardTest, AnswersOtherThanText) {
    struct Case {
        const char* name;
        std::optional<std::string> content;
        bool hung;
        const char* logged;
    };
    const Case cases[] = {
        {"nobody offers text", std::nullopt, false, "none"},
        {"longer than asked for", "123456789", false, "too long"},
        {"as long as asked for", "12345678", false, "text 12345678"},
        {"a hung owner is given up", "1", true, "timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Content and hung state are both set for each row, so nothing carries over from the row
        // before.
        host.SetSelectionContent(Selection::Clipboard, c.content);
        host.SetSelectionOwnerHung(Selection::Clipboard, c.hung);
        host.PressKey(VK_INSERT, 0, S);
        // The key typed after the paste must come through whatever the outcome, so a refused or
        // timed-out request may not keep input held back.
        host.TypeChar('z');
        Run();
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{c.logged, "key Alpha 122"}));
    }
}

TEST_F(ClipboardTest, MiddleButtonPastesThePrimarySelectionWhereThereIsOne) {
    // The host is given content before it has a primary selection, so the empty log below comes
    // from the missing selection and not from missing text.
    host.SetSelectionContent(Selection::Primary, "7");
    host.MiddleClick(form.Handle(), {20, 20});
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{}) << "no primary selection: nothing asked";
    host.SetPrimarySelection(true);
    host.MiddleClick(form.Handle(), {20, 20});
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"text 7"});
    EXPECT_EQ(form.ActiveControl()->Name(), "Alpha") << "the middle button neither focuses nor clicks";
}

TEST_F(ClipboardTest, AFormDestroyedBeforeTheAnswerGetsNothingAndTheInputGoesOn) {
    LoggingForm& other = MakeForm(testsupport::FourButtonLayout("Other"));
    other.Show();
    Run();
    host.SetSelectionContent(Selection::Clipboard, "3");
    // The checks below need a request still pending, hence ASSERT. Run is not called before
    // Destroy, so the form is gone by the time the answer is handled.
    ASSERT_TRUE(app.Clipboard().Paste(other, Selection::Clipboard, 8,
                                      [this](const SelectionText& t) { log.push_back(Answer(t)); }));
    // The refused request must not replace the pending one; its callback can be empty because it
    // is turned down at once.
    EXPECT_FALSE(app.Clipboard().Paste(other, Selection::Clipboard, 8, {})) << "one request at a time";
    other.Destroy();
    // The key is addressed to the surviving form explicitly. Its entry alone in the log shows both
    // that the callback was dropped and that input was released.
    host.TypeChar('z', 0, form.Handle());
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"key Alpha 122"});
}

}  // namespace
