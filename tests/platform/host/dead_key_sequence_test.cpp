// The rule for a key after a dead key with libX11's own input method: which
// keys go to the method, which act alone, and which the method dropped and
// gets again.  Each case is a run of presses with what the method did with
// each (kept it, committed text for it), as libX11 answers them.

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/host/x11/DeadKeySequence.h"
#include "platform/host/x11/X11InputMethod.h"

namespace {

using platform::x11::DeadKeySequence;
using Route = DeadKeySequence::Route;
using Outcome = DeadKeySequence::Outcome;

// A row holds both sides of the exchange: keysym, kept and committed go into the sequence, route
// and outcome must come out of it. The defaults describe an ordinary key, offered to the method,
// not kept and passed through, so a row like {.keysym = XK_2} needs no more.
struct Press {
    unsigned long keysym;
    // Read only when Press answers ToMethod, as is committed; rows routed Alone leave both false.
    bool kept = false;       // what the method does with it, when it gets it
    // Kept without a commit has two meanings the sequence must tell apart: the composition is
    // still under way (Kept), or the method dropped it (Again).
    bool committed = false;  // and whether it put back composed text
    Route route = Route::ToMethod;
    Outcome outcome = Outcome::Through;  // when routed to the method
};

// The presses of a case share one sequence, so what a row expects depends on the rows before it.
struct Case {
    const char* what;
    std::vector<Press> presses;
};

// Take ´ f: the dead key goes to the method and is Kept. The f goes there too, is kept with
// nothing committed, and comes out as Again with no dead key pending. The third row is that f
// given once more, now an ordinary key that goes Through. A 2 in place of the f would not reach
// the method, since a digit after a dead key is routed Alone.
TEST(DeadKeySequence, AKeyAfterADeadKeyActsAsAloneUnlessItComposes) {
    const Case cases[] = {
        {.what = "1 ^ 2: the digit alone, not the superscript two the table has",
         .presses = {{.keysym = XK_1},
                     {.keysym = XK_dead_circumflex, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_2, .route = Route::Alone}}},
        {.what = "´ + 2: the plus alone, though the table goes on from it (´ + o)",
         .presses = {{.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_plus, .route = Route::Alone},
                     {.keysym = XK_2}}},
        {.what = "Enter, Backspace and the keypad after a dead key",
         .presses = {{.keysym = XK_dead_grave, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_Return, .route = Route::Alone},
                     {.keysym = XK_dead_grave, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_BackSpace, .route = Route::Alone},
                     {.keysym = XK_dead_grave, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_KP_Add, .route = Route::Alone},
                     {.keysym = XK_dead_grave, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_KP_Decimal, .route = Route::Alone}}},
        {.what = "´ e composes é, and the next key is a key like any other",
         .presses = {{.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_e, .kept = true, .committed = true, .outcome = Outcome::Kept},
                     {.keysym = XK_2}}},
        {.what = "´ f, which the method drops: the f again, as if alone",
         .presses = {{.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_f, .kept = true, .outcome = Outcome::Again},
                     {.keysym = XK_f}}},
        {.what = "^ Space and ´ ´: the accent itself, composed",
         .presses = {{.keysym = XK_dead_circumflex, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_space, .kept = true, .committed = true, .outcome = Outcome::Kept},
                     {.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_dead_acute, .kept = true, .committed = true, .outcome = Outcome::Kept},
                     {.keysym = XK_3}}},
        {.what = "AltGr and Shift on the way to the next key keep the sequence",
         .presses = {{.keysym = XK_ISO_Level3_Shift},
                     {.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_Shift_L},
                     {.keysym = XK_ISO_Level3_Shift},
                     {.keysym = XK_5, .route = Route::Alone}}},
        {.what = "´ ~ o: a second dead key goes on with the sequence",
         .presses = {{.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_dead_tilde, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_o, .kept = true, .committed = true, .outcome = Outcome::Kept}}},
        {.what = "a letter of another script composes",
         .presses = {{.keysym = XK_dead_acute, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_Greek_alpha, .kept = true, .committed = true, .outcome = Outcome::Kept}}},
        {.what = "with no dead key, the compose key's sequences are the method's alone",
         .presses = {{.keysym = XK_Multi_key, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_1, .kept = true, .outcome = Outcome::Kept},
                     {.keysym = XK_2, .kept = true, .committed = true, .outcome = Outcome::Kept},
                     {.keysym = XK_e}}},
    };
    for (const Case& c : cases) {
        // A new sequence for each case, so a dead key left pending by one cannot change the next.
        DeadKeySequence sequence;
        int n = 0;
        for (const Press& p : c.presses) {
            SCOPED_TRACE(::testing::Message() << c.what << ", press " << ++n);
            // Press comes first, as its answer decides whether Filtered is called at all. The loop
            // follows the route it gave, not the expected one.
            const Route route = sequence.Press(p.keysym);
            EXPECT_EQ(route, p.route);
            if (route == Route::ToMethod) {
                EXPECT_EQ(sequence.Filtered(p.keysym, p.kept, p.committed), p.outcome);
            }
            // Both ways of acting alone must end the sequence, or the key after would be taken for
            // one that follows a dead key. After a composed character Pending is not asked; the
            // next row shows it instead, as the 2 after ´ e goes to the method.
            if (route == Route::Alone || p.outcome == Outcome::Again) {
                EXPECT_FALSE(sequence.Pending()) << "the key goes on with no dead key before it";
            }
        }
    }
}

TEST(DeadKeySequence, ADeadKeyPendsUntilTheFocusMoves) {
    DeadKeySequence sequence;
    // No Press comes before this: Filtered is what makes the dead key pending.
    EXPECT_EQ(sequence.Filtered(XK_dead_diaeresis, true, false), Outcome::Kept);
    EXPECT_TRUE(sequence.Pending());
    sequence.Clear();
    // With the dead key still pending a digit would be routed Alone, like the 5 after ´ in the
    // table.
    EXPECT_EQ(sequence.Press(XK_4), Route::ToMethod) << "a key in another window knows no dead key";
}

// An empty name after @im=, none and local all mean no server. The last case has a further
// modifier after the name, which must not hide it.
TEST(DeadKeySequence, OnlyLibX11sOwnMethodIsWatched) {
    struct Server {
        const char* modifiers;
        bool server;
    };
    const Server cases[] = {
        {"", false},           {"@im=none", false}, {"@im=local", false}, {"@im=", false},
        {"@im=ibus", true},    {"@im=fcitx", true}, {"@im=SCIM@x=y", true},
    };
    for (const Server& c : cases) EXPECT_EQ(platform::x11::NamesInputServer(c.modifiers), c.server) << c.modifiers;
}

}  // namespace
