#include "msaa/Bridge.h"
// windows.h after the platform's headers (see AccessibleObject.h).
#include "msaa/AccessibleObject.h"

namespace msaa {

Bridge::Bridge(platform::Application& app, platform::Host& host, std::string applicationName)
    : tree_(app, std::move(applicationName)), host_(&host), session_(std::make_shared<Session>()) {
    session_->tree = &tree_;
    session_->host = &host;
    // Out-of-process clients reach the objects through COM's marshalling,
    // which needs the thread in a single-threaded apartment.
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    tree_.SetListener([this](const a11y::Event& e) { OnEvent(e); });
    host.SetAccessibleObjectProvider(
        [this](const platform::Host::AccessibleObjectRequest& r) { return Answer(r); });
}

Bridge::~Bridge() {
    host_->SetAccessibleObjectProvider({});
    tree_.SetListener({});
    // Objects clients still hold answer that they are disconnected.
    session_->tree = nullptr;
    session_->host = nullptr;
    if (comStarted_) CoUninitialize();
}

std::optional<std::intptr_t> Bridge::Answer(const platform::Host::AccessibleObjectRequest& request) {
    if (static_cast<LONG>(static_cast<DWORD>(request.second)) != OBJID_CLIENT) return std::nullopt;
    const std::optional<a11y::Id> id = tree_.WindowObject(request.window);
    if (!id) return std::nullopt;
    AccessibleObject* object = AccessibleObject::Create(session_, *id);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), WPARAM(request.first), static_cast<IAccessible*>(object));
    object->Release();
    return std::intptr_t(answer);
}

void* Bridge::ObjectOfWindow(platform::WindowHandle window) {
    const std::optional<a11y::Id> id = tree_.WindowObject(window);
    if (!id) return nullptr;
    return static_cast<IAccessible*>(AccessibleObject::Create(session_, *id));
}

// A window's own object is the window's client; every other object is
// named by its negated number, which get_accChild takes back.
void Bridge::Notify(unsigned long event, a11y::Id source) {
    const platform::WindowHandle window = tree_.WindowOf(source);
    const auto hwnd = reinterpret_cast<HWND>(host_->NativeWindow(window));
    if (!hwnd) return;
    const std::optional<a11y::Id> own = tree_.WindowObject(window);
    const LONG child = own && *own == source ? CHILDID_SELF : -LONG(source);
    NotifyWinEvent(DWORD(event), hwnd, OBJID_CLIENT, child);
}

void Bridge::OnEvent(const a11y::Event& e) {
    using Kind = a11y::Event::Kind;
    switch (e.kind) {
    case Kind::StateChanged:
        if (e.state == a11y::State::Focused && e.on)
            Notify(EVENT_OBJECT_FOCUS, e.source);
        else
            Notify(EVENT_OBJECT_STATECHANGE, e.source);
        break;
    case Kind::NameChanged:
        Notify(EVENT_OBJECT_NAMECHANGE, e.source);
        break;
    case Kind::TextInserted:
        Notify(tree_.RoleOf(e.source) == a11y::Role::Text ? EVENT_OBJECT_VALUECHANGE : EVENT_OBJECT_NAMECHANGE,
               e.source);
        break;
    case Kind::ChildAdded:
    case Kind::ChildRemoved:
        Notify(EVENT_OBJECT_REORDER, e.source);
        break;
    // The window system tells of windows, their showing and activation itself.
    case Kind::TextRemoved:
    case Kind::WindowCreated:
    case Kind::WindowDestroyed:
    case Kind::WindowActivated:
    case Kind::WindowDeactivated:
    case Kind::Announcement:
        break;
    }
}

}  // namespace msaa
