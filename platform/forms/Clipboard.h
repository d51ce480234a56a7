#pragma once
// The application's side of the clipboard and the primary selection: a form
// copies its text there and asks for the text another program offers.  The
// answer comes later, as a message; until it comes the loop keeps the input
// back, so that keys typed after a paste act after it, as typed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/forms/Badge.h"
#include "platform/hostapi/Host.h"
#include "platform/hostapi/Message.h"

namespace platform {

class Form;
class MessageLoop;

class Clipboard {
public:
    explicit Clipboard(Host& host) : host_(&host) {}

    // Puts a control's text (single-byte, Latin-1, as every text here) on the
    // clipboard, and on the primary selection where the system has one.  An
    // empty text is nothing to copy.  False when nothing took it.
    bool Copy(std::string_view text);

    // What a paste brings; the text is UTF-8 as the other program gave it.
    using TextHandler = std::function<void(const SelectionText&)>;
    // Asks for the selection's text on behalf of `requester`; `onText` runs
    // with the answer, inside the loop's error guard, unless the form has
    // been destroyed by then.  A text longer than maxBytes comes as TooLong.
    // False, and no answer, where the system has no such selection or while
    // another request is still unanswered.
    bool Paste(Form& requester, Selection selection, std::size_t maxBytes, TextHandler onText);
    bool Awaiting() const { return pending_.has_value(); }

    // --- the loop's side --------------------------------------------------
    // Input while an answer is awaited: kept, and true.
    bool HoldBack(Badge<MessageLoop>, const Message& m);
    struct Answer {
        WindowHandle requester = kNoWindow;
        TextHandler onText;
        SelectionText text;
        std::deque<Message> held;  // the input kept back, in the order it came
    };
    // The answer a WM_SELECTIONTEXT announces, with the input kept back
    // meanwhile; nothing for a message that answers no request of ours.
    std::optional<Answer> TakeAnswer(Badge<MessageLoop>, const Message& m);

private:
    struct Pending {
        std::uint32_t request = 0;
        WindowHandle requester = kNoWindow;
        TextHandler onText;
    };
    Host* host_;
    std::uint32_t lastRequest_ = 0;
    std::optional<Pending> pending_;
    std::deque<Message> held_;
};

}  // namespace platform
