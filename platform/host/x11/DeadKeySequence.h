#pragma once
// What becomes of a key pressed after a dead key.  libX11's own input method
// keeps every key of a sequence it composes, and drops a key that ends none,
// the dead key with it: "1 ´ + 2" lost the +, and "1 ^ 2" typed a
// superscript two, which a calculator has no use for.  The rule here:
//   - after a dead key, a letter, Space or another dead key goes to the
//     method, which composes as everywhere else (´ e is é, ^ Space is ^);
//   - any other key (a digit, an operator, the point, Enter, Backspace, the
//     keypad) acts as it would alone, and the dead key is dropped;
//   - a letter the method drops (the dead key has no accented form of it) is
//     given to the method again, now with no dead key before it, so that it
//     too acts as it would alone.
// A dead key's own character (after Space, or the dead key twice) is typed
// as any other character, and in a calculator does nothing.
//
// Only libX11's own method is watched: a server (ibus, fcitx) keeps its own
// rules, and answers a key later than the call that hands it over.

namespace platform::x11 {

class DeadKeySequence {
public:
    // Before the method sees a key press, by the keysym the key gives with
    // the modifiers held: whether it goes to the method, or is taken alone
    // (the method's sequence is then to be reset, the key not filtered).
    enum class Route { ToMethod, Alone };
    Route Press(unsigned long keysym);

    // What the method did with the press it was given: `kept` it (filtered),
    // and `committed` text for it (put back as a key press of no key).
    enum class Outcome {
        Kept,     // the method has it: nothing more to do
        Through,  // the method let it through: translate it as usual
        Again,    // the method dropped it: give it to the method once more
    };
    Outcome Filtered(unsigned long keysym, bool kept, bool committed);

    // The keyboard went to another window: no sequence goes on there.
    void Clear() { pending_ = false; }
    bool Pending() const { return pending_; }

    static bool IsDeadKey(unsigned long keysym);
    // A key that composes with a dead key before it: a letter, Space, a
    // dead key or the compose key.
    static bool Composes(unsigned long keysym);
    static bool IsModifier(unsigned long keysym);

private:
    bool pending_ = false;  // a dead key was kept, and nothing came after it yet
};

}  // namespace platform::x11
