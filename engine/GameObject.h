#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// A node of the scene: name, tag, layer, activation, a transform, children in sibling order and
// components. Owned by the world; reach it from outside through Handle<GameObject>.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Asks for the line a component's active check reads.
    void PrefetchActive() const { __builtin_prefetch(&activeInHierarchy_); }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    // Keeps the world position when worldPositionStays, as a re-parented object usually should.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject* ancestor) const;
    std::string Path() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Attaches a component made elsewhere (the scene loader's factories).
    Component* Attach(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and then its descendants depth first; inactive ones only if asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (GameObject* child : children_)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object that has one.
    bool SendMessage(std::string_view operation);

private:
    friend class World;
    void UpdateActiveInHierarchy(bool parentActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool freed_ = false;
    bool sweepPending_ = false; // its children list is due a sweep of freed objects
    size_t slot_ = 0;           // place in the world's list of objects
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_; // 64-byte aligned: its first line holds what a walk touches
};

} // namespace engine
