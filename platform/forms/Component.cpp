#include "platform/forms/Component.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/forms/Application.h"

namespace platform {

Component::Component(Component* owner) : owner_(owner) {}

Component::~Component() { DestroyComponents(); }

Application* Component::App() { return owner_ ? owner_->App() : nullptr; }

void Component::Adopt(std::unique_ptr<Component> child) {
    assert(child && child->owner_ == this && "a component joins the list of the owner it was made for");
    components_.push_back(std::move(child));
}

std::unique_ptr<Component> Component::Release(Component& child) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& c) { return c.get() == &child; });
    if (it == components_.end()) return nullptr;
    std::unique_ptr<Component> released = std::move(*it);
    components_.erase(it);
    return released;
}

void Component::Destroy() {
    if (destroying_ || !owner_) return;
    Application* app = App();
    std::unique_ptr<Component> self = owner_->Release(*this);
    if (!self) return;
    PrepareDestroy();
    if (app && app->InMessage()) app->DeferDelete({}, std::move(self));
}

void Component::PrepareDestroy() {
    if (destroying_) return;
    destroying_ = true;
    for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->PrepareDestroy();
}

void Component::DestroyComponents() {
    while (!components_.empty()) {
        std::unique_ptr<Component> last = std::move(components_.back());
        components_.pop_back();
        // Out of service before any destructor runs, so that what it owns
        // goes first and the owner's own destruction sees it gone.
        last->PrepareDestroy();
        last.reset();
    }
}

}  // namespace platform
