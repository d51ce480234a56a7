// The AT-SPI objects' answers to method calls, as the bus thread hands
// them over: the tree read through the protocol, and every call a bus may
// send that is wrong answered with its error.

#include "atspi/AtspiObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "atspi/AtspiText.h"
#include "support/AppFixture.h"

using namespace atspi;
using testsupport::AppFixture;

namespace {

// Shows a real form, puts its accessible tree behind AtspiObjects and hands hand-made method calls
// straight to Handle, in place of a bus. The constructor sets the session and runs the form first,
// since the tests take the window to be there. Call then builds one message and returns the
// answer, which the tests check by kind, signature, arguments or error name. The fixture's tests
// go from good calls to wrong ones to extreme numbers; the last test needs no form and checks the
// text functions beneath by themselves.
struct Objects : AppFixture {
    a11y::AccessibleTree tree{app, "tester"};
    // Built from tree, which is built from the fixture's app; members are constructed in the order
    // they are declared, so tree has to stay above this line.
    AtspiObjects objects{tree, {"kit", "1.2"}};
    Objects() {
        // Both values come back in answers: ":1.5" as the bus name in references to the program's
        // own objects, the registry's reference as the root's Parent.
        objects.SetSession(":1.5", Reference("org.a11y.atspi.Registry", kRootPath));
        MakeForm(testsupport::FourButtonLayout()).Show();
        Run();
    }
    BusMessage Call(std::string path, std::string interface, std::string member, std::vector<Value> args = {}) {
        BusMessage m =
            BusMessage::Call(":1.5", std::move(path), std::move(interface), std::move(member), std::move(args));
        // Sender and serial are what an answer is addressed by: it must go to ":1.9" with reply
        // serial 7.
        m.sender = ":1.9";
        m.serial = 7;
        // Taken from the arguments actually given, so a call with a wrong type says so:
        // GetChildAtIndex with a string carries "s" where an int would give "i".
        m.signature = SignatureOf(m.args);
        return objects.Handle(m);
    }
    // The path of the application's first child. The index is unchecked and relies on the
    // constructor having shown the form.
    std::string Window() { return PathOf(tree.Children(a11y::kApplication)[0]); }
};

TEST_F(Objects, TheTreeReadThroughTheProtocol) {
    const BusMessage children = Call(std::string(kRootPath), "org.a11y.atspi.Accessible", "GetChildren");
    ASSERT_EQ(children.kind, BusMessage::Kind::Reply);
    EXPECT_EQ(children.replySerial, 7u);
    EXPECT_EQ(children.destination, ":1.9");
    // An array of (bus name, object path) pairs. Below, the first Items() opens the array and the
    // second the pair, whose item 0 is the name and item 1 the path.
    ASSERT_EQ(SignatureOf(children.args), "a(so)");
    ASSERT_EQ(children.args[0].Items().size(), 1u);
    EXPECT_EQ(children.args[0].Items()[0].Items()[0].Str(), ":1.5");

    const BusMessage role = Call(Window(), "org.a11y.atspi.Accessible", "GetRole");
    EXPECT_EQ(role.args[0].Int(), 23) << "a frame";
    const BusMessage parent = Call(std::string(kRootPath), "org.freedesktop.DBus.Properties", "Get",
                                   {Value::String("org.a11y.atspi.Accessible"), Value::String("Parent")});
    // Get answers with a variant, so the first Items()[0] unwraps it and the second takes the bus
    // name out of the pair.
    EXPECT_EQ(parent.args[0].Items()[0].Items()[0].Str(), "org.a11y.atspi.Registry") << "the desktop";
    const BusMessage toolkit = Call(std::string(kRootPath), "org.freedesktop.DBus.Properties", "Get",
                                    {Value::String("org.a11y.atspi.Application"), Value::String("ToolkitName")});
    EXPECT_EQ(toolkit.args[0].Items()[0].Str(), "kit");

    // The window is active and shown: bits 1, 8, 24, 25 and 30 of the first word.
    const BusMessage state = Call(Window(), "org.a11y.atspi.Accessible", "GetState");
    ASSERT_EQ(SignatureOf(state.args), "au");
    // The states are a 64-bit set sent as two 32-bit words, low word first. The whole word is
    // compared, here 0x43000102, so one state too many fails as well as one missing.
    EXPECT_EQ(state.args[0].Items()[0].Int(), (1 << 1) | (1 << 8) | (1 << 24) | (1 << 25) | (1 << 30));
    const BusMessage all =
        Call(Window(), "org.freedesktop.DBus.Properties", "GetAll", {Value::String("org.a11y.atspi.Accessible")});
    EXPECT_EQ(SignatureOf(all.args), "a{sv}");
}

TEST_F(Objects, WrongCallsAreAnsweredWithTheirErrors) {
    struct Case {
        std::string path, interface, member;
        std::vector<Value> args;
        std::string error;
    };
    const std::string root(kRootPath);
    // The window's own number with a zero before it: one object, one path.
    std::string zeroed = Window();
    // A path ending in /5 becomes /05. Reading the last part as a number alone would still find
    // the window, so this row holds only if the spelling is checked too.
    zeroed.insert(zeroed.rfind('/') + 1, "0");
    // The rows go inwards: path, interface, member, arguments, property. Each is right up to the
    // part it tests, so the error names that part. D-Bus lets a call leave out its interface,
    // hence UnknownMethod and not UnknownInterface for the row with an empty one.
    const std::vector<Case> cases{
        {zeroed, "org.a11y.atspi.Accessible", "GetRole", {}, "org.freedesktop.DBus.Error.UnknownObject"},
        {"/org/a11y/atspi/accessible/4000",
         "org.a11y.atspi.Accessible",
         "GetRole",
         {},
         "org.freedesktop.DBus.Error.UnknownObject"},
        {"/org/a11y/atspi/accessible/007",
         "org.a11y.atspi.Accessible",
         "GetRole",
         {},
         "org.freedesktop.DBus.Error.UnknownObject"},
        {"/org/a11y/atspi/accessible/-1",
         "org.a11y.atspi.Accessible",
         "GetRole",
         {},
         "org.freedesktop.DBus.Error.UnknownObject"},
        {"/somewhere", "org.a11y.atspi.Accessible", "GetRole", {}, "org.freedesktop.DBus.Error.UnknownObject"},
        {root,
         "org.a11y.atspi.Text",
         "GetText",
         {Value::Int32(0), Value::Int32(-1)},
         "org.freedesktop.DBus.Error.UnknownInterface"},
        {root, "org.example.None", "GetRole", {}, "org.freedesktop.DBus.Error.UnknownInterface"},
        {root, "org.a11y.atspi.Accessible", "Explode", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {root, "", "Explode", {}, "org.freedesktop.DBus.Error.UnknownMethod"},
        {root,
         "org.a11y.atspi.Accessible",
         "GetChildAtIndex",
         {Value::String("0")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {root,
         "org.freedesktop.DBus.Properties",
         "Get",
         {Value::String("org.a11y.atspi.Accessible")},
         "org.freedesktop.DBus.Error.InvalidArgs"},
        {root,
         "org.freedesktop.DBus.Properties",
         "Get",
         {Value::String("org.a11y.atspi.Accessible"), Value::String("Colour")},
         "org.freedesktop.DBus.Error.UnknownProperty"},
        {root,
         "org.freedesktop.DBus.Properties",
         "Set",
         {Value::String("org.a11y.atspi.Accessible"), Value::String("Name"), Value::Variant(Value::String("x"))},
         "org.freedesktop.DBus.Error.PropertyReadOnly"},
    };
    for (const Case& c : cases) {
        const BusMessage reply = Call(c.path, c.interface, c.member, c.args);
        EXPECT_EQ(reply.kind, BusMessage::Kind::Error) << c.path << " " << c.interface << "." << c.member;
        EXPECT_EQ(reply.errorName, c.error) << c.path << " " << c.interface << "." << c.member;
    }
    // Out of range is no error: nothing is there.
    const BusMessage none = Call(root, "org.a11y.atspi.Accessible", "GetChildAtIndex", {Value::Int32(-3)});
    // The answer is still a (name, path) pair; the null path is what tells a caller that there is
    // no such child.
    EXPECT_EQ(none.args[0].Items()[1].Str(), kNullPath);
}

// Any int may come over the bus: the ends of the range are answered with
// nothing, as any point or offset outside the objects is (and the sanitizer
// build sees no arithmetic overflow on the way).
TEST_F(Objects, PointsAndOffsetsAtTheEndsOfIntAreAnsweredWithNothing) {
    constexpr std::int32_t kMax = INT32_MAX;
    constexpr std::int32_t kMin = INT32_MIN;
    const std::string window = Window();
    const std::vector<a11y::Id> controls = tree.Children(tree.Children(a11y::kApplication)[0]);
    const auto withText = std::find_if(controls.begin(), controls.end(), [&](a11y::Id c) { return tree.HasText(c); });
    // Stops the test if no control has text, as the iterator is dereferenced next.
    ASSERT_NE(withText, controls.end());
    const std::string text = PathOf(*withText);
    struct Case {
        std::string interface, member;
        std::vector<Value> args;
    };
    std::vector<Case> cases;
    // Three coordinate types by three points by two methods make 18 calls. Moving a point from one
    // origin to another takes an addition or subtraction, which is where the ends of the range
    // could overflow.
    for (const std::uint32_t coords : {0u, 1u, 2u}) {
        for (const auto& [x, y] : {std::pair{kMax, kMax}, {kMin, kMin}, {kMax, kMin}}) {
            const std::vector<Value> at{Value::Int32(x), Value::Int32(y), Value::UInt32(coords)};
            cases.push_back({"org.a11y.atspi.Component", "GetAccessibleAtPoint", at});
            cases.push_back({"org.a11y.atspi.Component", "Contains", at});
        }
    }
    for (const std::int32_t offset : {kMax, kMin}) {
        cases.push_back({"org.a11y.atspi.Text", "GetCharacterAtOffset", {Value::Int32(offset)}});
        // From kMin to kMax the range covers any text, so the loop below asks of GetText only that
        // it replies, not that it is empty.
        cases.push_back({"org.a11y.atspi.Text", "GetText", {Value::Int32(offset), Value::Int32(kMax)}});
        for (const char* member : {"GetTextAtOffset", "GetTextBeforeOffset", "GetTextAfterOffset", "GetStringAtOffset"})
            cases.push_back({"org.a11y.atspi.Text", member, {Value::Int32(offset), Value::UInt32(1)}});
    }
    for (const Case& c : cases) {
        // Text calls go to the control found above, Component calls to the window.
        const std::string& path = c.interface == "org.a11y.atspi.Text" ? text : window;
        const BusMessage reply = Call(path, c.interface, c.member, c.args);
        // An assertion that ends the test, because the checks below read the arguments of a proper
        // reply.
        ASSERT_EQ(reply.kind, BusMessage::Kind::Reply) << c.member << " " << SignatureOf(c.args) << " "
                                                       << reply.errorName;
        if (c.member == "GetAccessibleAtPoint") {
            EXPECT_EQ(reply.args[0].Items()[1].Str(), kNullPath);
        } else if (c.member == "Contains" || c.member == "GetCharacterAtOffset") {
            // Serves both methods: 0 is false for Contains and no character for
            // GetCharacterAtOffset.
            EXPECT_EQ(reply.args[0].Int(), 0) << c.member;
        }
    }
}

TEST(AtspiText, OffsetsCountCharactersAndPiecesAreWordsOrLines) {
    // Five bytes but four characters, as C2 B2 is a single one.
    EXPECT_EQ(CharacterCount("1,5\xc2\xb2"), 4);
    // An end of -1 means the end of the text.
    EXPECT_EQ(TextRange("1,5\xc2\xb2", 2, -1), "5\xc2\xb2");
    EXPECT_EQ(TextRange("abc", 2, 1), "");
    // Offsets outside the text are drawn in to its ends, here to 0 and 3, while an end before the
    // start, as above, gives nothing.
    EXPECT_EQ(TextRange("abc", -4, 99), "abc");
    // The code point is wanted, not the byte at index 1, which is 0xC2.
    EXPECT_EQ(CharacterAt("a\xc2\xb2", 1), 0xB2);
    EXPECT_EQ(CharacterAt("a", 5), 0);
    EXPECT_EQ(CharacterAt("a", INT32_MAX), 0);
    EXPECT_EQ(CharacterAt("a", -1), 0);
    // Offset 4 is the "o" of "not". The word begins at 3 and keeps the space after it; the last
    // argument picks this piece (0), the next (1) or the one before (-1).
    const TextPiece word = TextAtOffset("is not valid", 4, Unit::Word, 0);
    EXPECT_EQ(word.text, "not ");
    EXPECT_EQ(word.start, 3);
    EXPECT_EQ(TextAtOffset("is not valid", 4, Unit::Word, 1).text, "valid");
    // Offset 5 lies in "two", so -1 gives the first line, with its line break kept.
    EXPECT_EQ(TextAtOffset("one\ntwo", 5, Unit::Line, -1).text, "one\n");
    EXPECT_EQ(TextAtOffset("", 0, Unit::Character, 0).text, "");
}

}  // namespace
