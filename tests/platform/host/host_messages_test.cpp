// The messages and window rules every windowing host makes alike: each host
// only says what its window system read, and gets the same keys, answers
// and owners as the others.

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/PlatformErrors.h"
#include "platform/host/shared/HostMessages.h"
#include "platform/host/shared/WindowRules.h"

using namespace platform;

namespace {

constexpr WindowHandle kTarget = 7;

// The code is a placeholder for the functions under test to replace. The target, time and cursor
// are recognisable values, so finding them in a result shows that the stamp was carried over.
Message Stamp() { return StampedMessage(kTarget, WM_NULL, 1234, {10, 20}); }

// The virtual key decides. With one, the result is a key message and wParam is that key, even when
// a character came along: 'A' with 'a' gives 'A'. Without one, a press that types something gives
// a character message, and a release or a press that types nothing gives none. Alt picks the SYS
// form, and so does VK_MENU itself, though alt is not set in that row.
TEST(HostMessages, KeysBecomeKeyOrCharacterMessages) {
    struct Case {
        const char* what;
        KeyStroke key;
        std::optional<std::uint32_t> code;  // nothing: no message
        std::uint64_t wParam = 0;
    };
    const Case cases[] = {
        {.what = "a key down",
         .key = {.virtualKey = 'A', .down = true, .character = 'a'},
         .code = WM_KEYDOWN,
         .wParam = 'A'},
        {.what = "a key up", .key = {.virtualKey = 'A'}, .code = WM_KEYUP, .wParam = 'A'},
        {.what = "with Alt held",
         .key = {.virtualKey = 'A', .down = true, .alt = true},
         .code = WM_SYSKEYDOWN,
         .wParam = 'A'},
        {.what = "the menu key itself", .key = {.virtualKey = VK_MENU}, .code = WM_SYSKEYUP, .wParam = VK_MENU},
        {.what = "no virtual key, typing", .key = {.down = true, .character = 0xE9}, .code = WM_CHAR, .wParam = 0xE9},
        {.what = "no virtual key, typing with Alt",
         .key = {.down = true, .alt = true, .character = 'x'},
         .code = WM_SYSCHAR,
         .wParam = 'x'},
        {.what = "no virtual key, typing nothing", .key = {.down = true}, .code = std::nullopt},
        {.what = "no virtual key, going up", .key = {.character = 'x'}, .code = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Message> m = KeyMessage(c.key, Stamp());
        // An ASSERT, because both optionals are dereferenced below; past it, an empty m means the
        // case expected no message.
        ASSERT_EQ(m.has_value(), c.code.has_value());
        if (!m) continue;
        EXPECT_EQ(m->code, *c.code);
        EXPECT_EQ(m->wParam, c.wParam);
        EXPECT_EQ(m->target, kTarget);
        EXPECT_EQ(m->time, 1234u);
        EXPECT_EQ(m->cursor, (Point{10, 20}));
    }
}

// What watches the keyboard gets the window system's names, and the
// translation step the character, modifiers and repeat.
TEST(HostMessages, AKeyCarriesItsNamesAndParameter) {
    const KeyStroke key{.virtualKey = 'B',
                        .down = true,
                        .repeat = true,
                        .alt = false,
                        .character = 'b',
                        .modifiers = kModShift,
                        .keySymbol = 0x62,
                        .keyCode = 56,
                        .keyState = 1};
    const std::optional<Message> m = KeyMessage(key, Stamp());
    ASSERT_TRUE(m);
    // The parameter is made from the stroke's state: down and repeating, with Alt not held.
    EXPECT_EQ(m->lParam, MakeKeyParam(true, true, false));
    EXPECT_EQ(m->character, 'b');
    EXPECT_EQ(m->modifiers, kModShift);
    EXPECT_TRUE(m->repeat);
    EXPECT_EQ(m->keySymbol, 0x62u);
    EXPECT_EQ(m->keyCode, 56u);
    EXPECT_EQ(m->keyState, 1u);
}

// The stamp's target, 7, must give way to each requester, 3 and then 5, while its time stays. The
// queue hands the messages out in the order of the answers. The result is the number posted, 0 for
// an empty list.
TEST(HostMessages, EachSelectionAnswerGoesToTheFormThatAsked) {
    MessageQueue queue;
    const std::vector<SelectionAnswers::Ready> ready = {{.requester = 3, .request = 11},
                                                        {.requester = 5, .request = 12}};
    EXPECT_EQ(PostSelectionAnswers(ready, queue, Stamp()), 2);
    for (const SelectionAnswers::Ready& r : ready) {
        const std::optional<Message> m = queue.Take();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->code, WM_SELECTIONTEXT);
        EXPECT_EQ(m->target, r.requester);
        EXPECT_EQ(m->wParam, r.request);
        EXPECT_EQ(m->time, 1234u);
    }
    EXPECT_EQ(PostSelectionAnswers({}, queue, Stamp()), 0);
}

// The defaults name no owner and ask for no resizing, so a case states only what matters to it.
HostWindowOptions Options(WindowRole role, WindowHandle transientFor = kNoWindow, bool resizable = false) {
    HostWindowOptions options;
    options.role = role;
    options.transientFor = transientFor;
    options.resizable = resizable;
    return options;
}

TEST(WindowRules, ANewWindowsOwnerAndTheMainWindow) {
    struct Case {
        const char* what;
        HostWindowOptions options;
        WindowHandle mainBefore;
        WindowHandle owner;
        WindowHandle mainAfter;
    };
    // The last case passes this same handle as transientFor: a window cannot own itself, so it
    // ends up with no owner.
    const WindowHandle w = 4;
    const Case cases[] = {
        {.what = "the first main window",
         .options = Options(WindowRole::Main),
         .mainBefore = kNoWindow,
         .owner = kNoWindow,
         .mainAfter = w},
        {.what = "a second main window",
         .options = Options(WindowRole::Main),
         .mainBefore = 1,
         .owner = kNoWindow,
         .mainAfter = 1},
        {.what = "an owned window", .options = Options(WindowRole::Owned), .mainBefore = 1, .owner = 1, .mainAfter = 1},
        {.what = "one naming its owner",
         .options = Options(WindowRole::Dialog, 2),
         .mainBefore = 1,
         .owner = 2,
         .mainAfter = 1},
        {.what = "one naming itself",
         .options = Options(WindowRole::Main, w),
         .mainBefore = kNoWindow,
         .owner = kNoWindow,
         .mainAfter = w},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowHandle main = c.mainBefore;
        // This must run before OwnerOf, which is given the main window it leaves. For the first
        // main window, main goes from kNoWindow to 4, the window itself, so the owner is kNoWindow
        // and not 4. With main already 1, a second main window leaves it at 1, and an owned window
        // gets 1 as its owner.
        NoteMainWindow(main, w, c.options);
        EXPECT_EQ(main, c.mainAfter);
        EXPECT_EQ(OwnerOf(w, c.options, main), c.owner);
    }
}

TEST(WindowRules, NewWindowsOptions) {
    // Either reason is enough to refuse a handle: it is kNoWindow, or the flag is true. Only 3
    // with the flag false passes.
    EXPECT_THROW(CheckNewWindowHandle(kNoWindow, false), EHostError);
    EXPECT_THROW(CheckNewWindowHandle(3, true), EHostError);
    EXPECT_NO_THROW(CheckNewWindowHandle(3, false));
    // Each side is raised to at least 1 separately, so 0 and -5 both become 1, and a usable size
    // comes back unchanged.
    EXPECT_EQ(UsableClientSize({0, -5}), (Size{1, 1}));
    EXPECT_EQ(UsableClientSize({200, 300}), (Size{200, 300}));
    EXPECT_TRUE(Resizable(Options(WindowRole::Owned, kNoWindow, true)));
    // The role overrules the option: a dialog stays fixed even when it asks to be resizable.
    EXPECT_FALSE(Resizable(Options(WindowRole::Dialog, kNoWindow, true)));
    EXPECT_FALSE(Resizable(Options(WindowRole::Main)));
}

}  // namespace
