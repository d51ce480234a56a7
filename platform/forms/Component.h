#pragma once
// Components and owner lists.  A component owns its children in creation
// order and destroys them newest first; one destroyed earlier leaves its
// owner's list.  Destroy() is safe from inside a handler of the component
// itself: the object is taken out of the application at once (hidden, its
// handle dead) and its memory freed when the running message is finished.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Application;

// Component names compare without regard to ASCII case.

class Component {
public:
    explicit Component(Component* owner);
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Component* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    std::size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(std::size_t i) const { return *components_[i]; }

    // The application at the root of the owner chain (null when there is none).
    virtual Application* App();

    // Creates a component owned by this one: T's constructor takes the owner first.
    template <class T, class... Args>
    T& Create(Args&&... args) {
        return CreateFor<T>(*this, std::forward<Args>(args)...);
    }

    // Destroys this component and everything it owns.
    void Destroy();
    bool Destroying() const { return destroying_; }

protected:
    // Takes the component out of service: children first, newest first.
    // Overrides call the base and then retire themselves; each runs once.
    virtual void PrepareDestroy();
    // Frees the owned components, newest first.
    void DestroyComponents();
    void Adopt(std::unique_ptr<Component> child);
    // Create, for children whose constructor takes the owner as its own class
    // (a form's controls): `self` is this component.
    template <class T, class Self, class... Args>
    T& CreateFor(Self& self, Args&&... args) {
        auto child = std::make_unique<T>(self, std::forward<Args>(args)...);
        T& ref = *child;
        Adopt(std::move(child));
        return ref;
    }

private:
    std::unique_ptr<Component> Release(Component& child);

    Component* owner_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    bool destroying_ = false;
};

}  // namespace platform
