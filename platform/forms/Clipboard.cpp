#include "platform/forms/Clipboard.h"

#include <string>

#include "base/Latin1.h"
#include "platform/forms/Form.h"

namespace platform {

bool Clipboard::Copy(std::string_view text) {
    if (text.empty()) return false;
    const std::string utf8 = base::Utf8OfLatin1(text);
    const bool copied = host_->OfferText(Selection::Clipboard, utf8);
    // Where there is a primary selection, what was copied is also what is selected.
    const bool selected = host_->HasSelection(Selection::Primary) && host_->OfferText(Selection::Primary, utf8);
    return copied || selected;
}

bool Clipboard::Paste(Form& requester, Selection selection, std::size_t maxBytes, TextHandler onText) {
    if (pending_) return false;
    const std::uint32_t request = ++lastRequest_;
    if (!host_->RequestText(selection, requester.Handle(), request, maxBytes)) return false;
    pending_ = Pending{request, requester.Handle(), std::move(onText)};
    return true;
}

bool Clipboard::HoldBack(Badge<MessageLoop>, const Message& m) {
    if (!pending_ || !(IsKeyboardMessage(m.code) || IsMouseMessage(m.code))) return false;
    held_.push_back(m);
    return true;
}

std::optional<Clipboard::Answer> Clipboard::TakeAnswer(Badge<MessageLoop>, const Message& m) {
    if (m.code != WM_SELECTIONTEXT || !pending_ || m.wParam != pending_->request) return std::nullopt;
    Answer answer{pending_->requester, std::move(pending_->onText), host_->TakeSelectionText(pending_->request),
                  std::move(held_)};
    pending_.reset();
    held_.clear();
    return answer;
}

}  // namespace platform
