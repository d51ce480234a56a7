/*
 * Plays the part of a desktop in memory: windows are records in windows_, stacking_ lists the
 * shown ones front first, and active_ names the one with activation. Simulated input, activation
 * changes and selection answers all become messages in pending_, and the program sees them only
 * when PumpEvents moves them to its queue, in the order they were added. What the program does in
 * return (created windows, presented pixels, message boxes) is recorded for later inspection. A
 * window has to be created, then shown, before it can be activated.
 */
#include "platform/host/headless/HeadlessHost.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>

#ifdef _WIN32
#include "platform/fonts/GdiFontEngine.h"
#else
#include "platform/fonts/TtfFontEngine.h"
#endif

namespace platform {

// A null `fonts` selects the platform's own engine; one passed in is owned by the host from here
// on.
HeadlessHost::HeadlessHost(std::unique_ptr<FontEngine> fonts)
#ifdef _WIN32
    : fonts_(fonts ? std::move(fonts) : CreateGdiFontEngine()) {
}
#else
    : fonts_(fonts ? std::move(fonts) : CreateTtfFontEngine()) {
}
#endif

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::CreateWindow(WindowHandle w, const HostWindowOptions& options) {
    WindowState state;
    state.options = options;
    windows_[w] = std::move(state);
    // A second copy that the setters and DestroyWindow leave alone, so it still tells what was
    // asked for at creation after the window has changed or gone.
    created_.push_back(options);
}

void HeadlessHost::DestroyWindow(WindowHandle w) {
    // Must come before the erase: Hide looks the window up, and without its entry the handle would
    // stay in stacking_ and active_. The deactivation it queues is delivered after the record is
    // gone.
    Hide(w);
    windows_.erase(w);
}

void HeadlessHost::SetTitle(WindowHandle w, std::string_view title) {
    if (auto it = windows_.find(w); it != windows_.end()) it->second.options.title = std::string(title);
}

// Only recorded, with no message queued; MouseMessage reads this position to work out the cursor's
// place on the screen.
void HeadlessHost::SetOuterPosition(WindowHandle w, Point p) {
    if (auto it = windows_.find(w); it != windows_.end()) it->second.options.outerPosition = p;
}

void HeadlessHost::SetClientSize(WindowHandle w, Size client) {
    if (auto it = windows_.find(w); it != windows_.end()) it->second.options.clientSize = client;
}

void HeadlessHost::SetIcon(WindowHandle w, const Bitmap& icon) {
    if (auto it = windows_.find(w); it != windows_.end()) {
        it->second.hasIcon = !icon.Empty();
        it->second.iconSize = {icon.width, icon.height};
    }
}

void HeadlessHost::SetTaskListName(WindowHandle w, std::string_view name) {
    if (auto it = windows_.find(w); it != windows_.end()) it->second.taskListName = std::string(name);
}

// Puts the window in front without activating it. Showing a visible window changes nothing, not
// even the stacking.
void HeadlessHost::Show(WindowHandle w) {
    auto it = windows_.find(w);
    if (it == windows_.end() || it->second.visible) return;
    it->second.visible = true;
    stacking_.insert(stacking_.begin(), w);
}

void HeadlessHost::Hide(WindowHandle w) {
    auto it = windows_.find(w);
    if (it == windows_.end() || !it->second.visible) return;
    it->second.visible = false;
    stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), w), stacking_.end());
    // No other window is activated in its place: active_ stays kNoWindow until the next Activate.
    if (active_ == w) {
        active_ = kNoWindow;
        QueueActivation(w, false);
    }
}

void HeadlessHost::Activate(WindowHandle w) {
    auto it = windows_.find(w);
    if (it == windows_.end() || !it->second.visible) return;
    // Restacked before the test for already being active, since a window shown later may lie in
    // front. With A active and B then shown the order is B, A; Activate(A) makes it A, B and
    // queues no message.
    stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), w), stacking_.end());
    stacking_.insert(stacking_.begin(), w);
    if (active_ == w) return;
    // The loss is queued ahead of the gain, so the program hears of the old window's deactivation
    // first.
    if (active_ != kNoWindow) QueueActivation(active_, false);
    active_ = w;
    QueueActivation(w, true);
}

void HeadlessHost::QueueActivation(WindowHandle w, bool active) {
    pending_.push_back(MessageFor(w, WM_ACTIVATE, active ? 1 : 0));
}

FrameExtents HeadlessHost::Frame(WindowHandle w) const { return windows_.count(w) ? frame_ : FrameExtents{}; }

namespace {

struct HeadlessMemory final : PixelMemory {
    // Neither side may be negative, as the cast to std::size_t would turn it into a huge count.
    explicit HeadlessMemory(Size size) : pixels(std::size_t(size.width) * std::size_t(size.height)) {}
    std::uint32_t* Data() override { return pixels.data(); }
    std::vector<std::uint32_t> pixels;
};

}  // namespace

std::unique_ptr<PixelMemory> HeadlessHost::WindowMemory(WindowHandle w, Size size) {
    auto it = windows_.find(w);
    if (!providesMemory_ || it == windows_.end()) return nullptr;
    auto memory = std::make_unique<HeadlessMemory>(size);
    // The caller owns the memory; this plain pointer is good only for as long as the caller keeps
    // it.
    it->second.memory = memory->Data();
    return memory;
}

void HeadlessHost::Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) {
    auto it = windows_.find(w);
    if (it == windows_.end()) return;
    // Copying a PixelBuffer copies its pixels into memory of the copy's own, even when the source
    // is in WindowMemory, so later drawing does not alter what was presented. The whole buffer is
    // kept, not just `painted`.
    it->second.presented = pixels;
    it->second.lastPainted = painted;
    ++it->second.presentCount;
}

// The flag is ignored: the call drains pending_ and returns at once, even when there was nothing
// in it.
void HeadlessHost::PumpEvents(MessageQueue& queue, bool) {
    while (!pending_.empty()) {
        queue.Post(pending_.front());
        pending_.pop_front();
    }
}

bool HeadlessHost::AnswerMessageBox(const MessageBoxRequest& request) {
    boxes_.push_back(request);
    // Without a rule every box is answered true.
    return rule_ ? rule_(request) : true;
}

// --- selections -------------------------------------------------------------------

bool HeadlessHost::OfferText(Selection s, std::string_view utf8) {
    if (!HasSelection(s)) return false;
    // An empty text still counts as content: a request for it is answered with Text, not NoText.
    content_[Index(s)] = std::string(utf8);
    return true;
}

// The answer comes with the next pump, as the owner's would after a round trip.
bool HeadlessHost::RequestText(Selection s, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    if (!HasSelection(s)) return false;
    ++requests_;
    SelectionText answer;
    const std::optional<std::string>& content = content_[Index(s)];
    // A hung owner outranks whatever content is set. The limit is in bytes and inclusive: with
    // maxBytes 5, "hello" is delivered and "hello!" is TooLong.
    if (hung_[Index(s)]) {
        answer.outcome = SelectionText::Outcome::TimedOut;
    } else if (!content) {
        answer.outcome = SelectionText::Outcome::NoText;
    } else if (content->size() > maxBytes) {
        answer.outcome = SelectionText::Outcome::TooLong;
    } else {
        answer.outcome = SelectionText::Outcome::Text;
        answer.text = *content;
    }
    // Stored before the message is posted, because WM_SELECTIONTEXT carries only the request
    // number and the program fetches the text with TakeSelectionText.
    answers_.Store(requester, request, std::move(answer));
    for (const SelectionAnswers::Ready& r : answers_.TakeReady())
        Post(MessageFor(r.requester, WM_SELECTIONTEXT, r.request));
    return true;
}

SelectionText HeadlessHost::TakeSelectionText(std::uint32_t request) { return answers_.Take(request); }

const HeadlessHost::WindowState* HeadlessHost::Window(WindowHandle w) const {
    auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

bool HeadlessHost::IsVisible(WindowHandle w) const {
    const WindowState* s = Window(w);
    return s && s->visible;
}

std::vector<WindowHandle> HeadlessHost::ZOrder() const { return stacking_; }

// Hidden windows are found too, and the title must match exactly, including case.
WindowHandle HeadlessHost::FindWindowByTitle(std::string_view title) const {
    for (const auto& [w, s] : windows_)
        if (s.options.title == title) return w;
    return kNoWindow;
}

// --- input --------------------------------------------------------------------

void HeadlessHost::Post(const Message& m) {
    Message copy = m;
    // Zero means no time was given. Two such messages get consecutive ticks, while one with its
    // own time keeps it and leaves clock_ where it was.
    if (copy.time == 0) copy.time = ++clock_;
    pending_.push_back(copy);
}

void HeadlessHost::KeyDown(std::uint32_t vk, std::uint8_t character, std::uint8_t modifiers, bool repeat,
                           WindowHandle target) {
    Message m;
    m.target = KeyTarget(target);
    // Alt held turns the key into a system key; KeyUp makes the same choice, so a PressKey pair
    // matches.
    m.code = (modifiers & kModAlt) ? WM_SYSKEYDOWN : WM_KEYDOWN;
    m.wParam = vk;
    m.character = character;
    m.modifiers = modifiers;
    m.repeat = repeat;
    Post(m);
}

void HeadlessHost::KeyUp(std::uint32_t vk, std::uint8_t modifiers, WindowHandle target) {
    Message m;
    m.target = KeyTarget(target);
    m.code = (modifiers & kModAlt) ? WM_SYSKEYUP : WM_KEYUP;
    m.wParam = vk;
    m.modifiers = modifiers;
    Post(m);
}

void HeadlessHost::PressKey(std::uint32_t vk, std::uint8_t character, std::uint8_t modifiers, WindowHandle target) {
    KeyDown(vk, character, modifiers, false, target);
    KeyUp(vk, modifiers, target);
}

// Finds the key and Shift state that type `c`: 'C' becomes VK_A + 2 with Shift. A character with
// no key here, such as '!', is still sent, with vk 0 and its own code as the character.
void HeadlessHost::TypeChar(char c, std::uint8_t extraModifiers, WindowHandle target) {
    const unsigned char u = static_cast<unsigned char>(c);
    std::uint32_t vk = 0;
    std::uint8_t shift = 0;
    if (u >= 'a' && u <= 'z')
        vk = VK_A + (u - 'a');
    else if (u >= 'A' && u <= 'Z')
        vk = VK_A + (u - 'A'), shift = kModShift;
    else if (u >= '0' && u <= '9')
        vk = VK_0 + (u - '0');
    else {
        struct Key {
            char c;
            std::uint32_t vk;
            bool shift;
        };
        // Shifted characters name the key they share: '+' is the '=' key with Shift, '*' is 8 with
        // Shift.
        static constexpr Key kKeys[] = {
            {' ', VK_SPACE, false},     {'.', VK_OEM_PERIOD, false}, {',', VK_OEM_COMMA, false},
            {'-', VK_OEM_MINUS, false}, {'=', VK_OEM_PLUS, false},   {'+', VK_OEM_PLUS, true},
            {'/', VK_OEM_2, false},     {'*', VK_0 + 8, true},       {'&', VK_0 + 7, true},
            {'\b', VK_BACK, false},     {'\t', VK_TAB, false},       {'\r', VK_RETURN, false},
            {'\x1b', VK_ESCAPE, false},
        };
        for (const Key& k : kKeys)
            if (k.c == c) vk = k.vk, shift = k.shift ? kModShift : 0;
    }
    const std::uint8_t mods = shift | extraModifiers;
    // Control characters come from the translation step, as with a real keyboard.
    const bool printable = u >= 32;
    // Ctrl with a letter carries no character, only the key: Ctrl+'c' sends 0, whereas Ctrl+'1'
    // still sends 49.
    const bool ctrlLetter = (mods & kModCtrl) && std::isalpha(u);
    PressKey(vk, printable && !ctrlLetter ? std::uint8_t(u) : 0, mods, target);
}

// lParam holds the client point and `cursor` the screen point: an outer x of 100, a left frame of
// 4 and a client x of 10 give 114. For an unknown window the cursor keeps its default.
Message HeadlessHost::MouseMessage(WindowHandle w, std::uint32_t code, Point client, std::uint64_t flags) const {
    Message m;
    m.target = w;
    m.code = code;
    m.wParam = flags;
    m.lParam = MakePointParam(client.x, client.y);
    // In 64 bits, and kept to int: a test may set any frame, as a window manager may announce one.
    const auto screenAt = [](int outer, int frame, int at) {
        return int(std::clamp<std::int64_t>(std::int64_t(outer) + frame + at, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()));
    };
    if (const WindowState* s = Window(w))
        m.cursor = {screenAt(s->options.outerPosition.x, frame_.left, client.x),
                    screenAt(s->options.outerPosition.y, frame_.top, client.y)};
    return m;
}

void HeadlessHost::MouseMove(WindowHandle w, Point client, bool leftHeld) {
    Post(MouseMessage(w, WM_MOUSEMOVE, client, leftHeld ? std::uint64_t(MK_LBUTTON) : 0));
}

// Leaves activation and stacking alone; call Activate as well where a click should bring the
// window forward.
void HeadlessHost::MouseDown(WindowHandle w, Point client) {
    Post(MouseMessage(w, WM_LBUTTONDOWN, client, MK_LBUTTON));
}

// The flags give the buttons held after the event, hence 0 on release.
void HeadlessHost::MouseUp(WindowHandle w, Point client) { Post(MouseMessage(w, WM_LBUTTONUP, client, 0)); }

void HeadlessHost::Click(WindowHandle w, Point client) {
    MouseDown(w, client);
    MouseUp(w, client);
}

void HeadlessHost::MiddleClick(WindowHandle w, Point client) {
    Post(MouseMessage(w, WM_MBUTTONDOWN, client, MK_MBUTTON));
    Post(MouseMessage(w, WM_MBUTTONUP, client, 0));
}

// Only asks: the window stays until the program answers with DestroyWindow.
void HeadlessHost::Close(WindowHandle w) { Post(MessageFor(w, WM_CLOSE)); }

}  // namespace platform
