/*
 * Passes selection text between the program and the desktop in two steps: Request starts a read,
 * and the answer is fetched later by its request number. On X11 a reader object gathers answers in
 * the background; without one, Request reads through SDL at once and stores the result itself.
 * Both ways end in Store, so a caller sees one order of calls: Request, TakeReady to learn which
 * requests are answered, then Take for the text.
 */
#include "platform/host/sdl/SdlSelections.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace platform {

namespace {

bool DriverIs(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Null until SDL's video part is initialised, so every driver test fails before then.
    return driver != nullptr && std::string_view(driver) == name;
}

// SDL's reading: empty when there is nothing, or nothing in time.
SelectionText ReadThroughSdl(Selection selection, std::size_t maxBytes) {
    const bool clipboard = selection == Selection::Clipboard;
    SelectionText answer;
    if (!(clipboard ? SDL_HasClipboardText() : SDL_HasPrimarySelectionText())) return answer;
    char* text = clipboard ? SDL_GetClipboardText() : SDL_GetPrimarySelectionText();
    if (text == nullptr) return answer;
    const std::string_view got(text);
    // Text of exactly maxBytes still passes; a longer one is reported as TooLong with no text,
    // never cut.
    if (got.size() > maxBytes) {
        answer.outcome = SelectionText::Outcome::TooLong;
    } else if (!got.empty()) {
        answer.outcome = SelectionText::Outcome::Text;
        answer.text = std::string(got);
    }
    // SDL hands over a copy that the caller must free, even when it is an empty string.
    SDL_free(text);
    return answer;
}

}  // namespace

SdlSelections::SdlSelections(std::function<void()> wake)
    : primary_(DriverIs("x11") || DriverIs("wayland")),
      reader_(DriverIs("x11") ? x11::SelectionReader::Create(std::move(wake)) : nullptr) {}

SdlSelections::~SdlSelections() = default;

bool SdlSelections::Has(Selection selection) const { return selection == Selection::Clipboard || primary_; }

bool SdlSelections::Offer(Selection selection, std::string_view utf8) {
    if (!Has(selection)) return false;
    const std::string text(utf8);
    return (selection == Selection::Clipboard ? SDL_SetClipboardText(text.c_str())
                                              : SDL_SetPrimarySelectionText(text.c_str())) == 0;
}

bool SdlSelections::Request(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    if (!Has(selection)) return false;
    // With a reader the answer comes later and `wake` announces it. On the path below it is stored
    // before this returns and `wake` is not called, so the caller has to look at TakeReady itself.
    if (reader_) return reader_->Request(selection, requester, request, maxBytes);
    Store(request, requester, ReadThroughSdl(selection, maxBytes));
    return true;
}

void SdlSelections::Store(std::uint32_t request, WindowHandle requester, SelectionText text) {
    answers_[request] = std::move(text);
    ready_.push_back({requester, request});
}

std::vector<SdlSelections::Ready> SdlSelections::TakeReady() {
    // The reader's finished answers are moved into the same store first, so one list reports both
    // kinds.
    if (reader_)
        for (x11::SelectionReader::Answer& a : reader_->TakeAnswers()) Store(a.request, a.requester, std::move(a.text));
    return std::exchange(ready_, {});
}

// Hands an answer out once: a second call, or an unknown number, gives a default SelectionText.
SelectionText SdlSelections::Take(std::uint32_t request) {
    auto it = answers_.find(request);
    if (it == answers_.end()) return {};
    SelectionText answer = std::move(it->second);
    answers_.erase(it);
    return answer;
}

}  // namespace platform
