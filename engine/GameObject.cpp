/*
 * Keeps a scene node's derived state in step with the tree: whether it is active given its
 * ancestors, its pose across a change of parent, its place among siblings. A change of parent is
 * handed to the world, which is also told of layer, activation and component changes. SetActive
 * and SetParent both end in UpdateActiveInHierarchy, which carries the result down the subtree.
 */
#include "engine/GameObject.h"

#include "engine/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    world_.NotifyLayerChanged(*this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here, since nothing below can change either. A child
    // switched off by itself stays off when its parent comes on.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Parents go first when switching on, children first when switching off, as the lifecycle expects.
    if (now) world_.OnActivation(*this, true);
    // Walks a copy, because a callback that adds or removes children would otherwise invalidate
    // the iteration.
    for (GameObject* child : std::vector<GameObject*>(children_))
        child->UpdateActiveInHierarchy(now);
    if (!now) world_.OnActivation(*this, false);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // The world pose has to be read while the old parent still applies.
    Vec3 p = transform_.position();
    Quat r = transform_.rotation();
    world_.Reparent(*this, parent);
    transform_.ParentChanged();
    if (worldPositionStays) {
        transform_.SetPosition(p);
        transform_.SetRotation(r);
    }
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    world_.StructureChanged();
    auto& list = parent_->children_;
    // The index counts places after this object is taken out. In A, B, C, moving A to 2 leaves B,
    // C and gives B, C, A; SetAsLastSibling passes 3, which clamps to 2.
    list.erase(std::find(list.begin(), list.end(), this));
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// The first live child with a matching name is final: "a/b" yields null if the first "a" has no
// "b", even when a second "a" has one. An empty path returns this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : node->children_)
            if (!c->destroyed_ && c->name_ == part) {
                next = c;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_.OnComponentAttached(*raw);
    return raw;
}

bool GameObject::SendMessage(std::string_view operation) {
    bool any = false;
    // Indexing against the current size also reaches components attached by an operation, and
    // survives the vector growing.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->destroyed() && c->CallOperation(operation)) any = true;
    }
    return any;
}

} // namespace engine
