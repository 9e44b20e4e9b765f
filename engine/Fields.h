/*
 * Sorts each field by its C++ type at compile time and hands it to the matching virtual of
 * FieldVisitor. Component handles, vectors and nested structs are first wrapped in an adapter, so
 * that a visitor can read or change them without being a template itself. List elements come back
 * through Field, which lets a list hold handles, structs or further lists. An adapter refers to
 * the field and lives on Field's stack, so a visitor must not keep one after its call returns.
 */
#pragma once
// The one list of a component's scene fields. A component's Describe(FieldVisitor&) names each field
// once; the scene loader, template copies, the debug dump and the XML writer are visitors over it.
#include "engine/Handle.h"
#include "engine/Math.h"

#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Names of an enumeration's values in declaration order, for scene files that spell them out.
template <class E> struct EnumNames {
    // An enumeration without ENGINE_ENUM_NAMES gets an empty list, so a visitor must be ready for
    // a value that has no name.
    static std::vector<std::string> names() { return {}; }
};
#define ENGINE_ENUM_NAMES(Enum, ...)                                                                         \
    template <> struct engine::EnumNames<Enum> {                                                             \
        static std::vector<std::string> names() { return {__VA_ARGS__}; }                                    \
    };

// A template file under assets/templates, by name ("visitor"), to instantiate at run time.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
};

class FieldVisitor;

struct ComponentRefAdapter {
    virtual ~ComponentRefAdapter() = default;
    // Null is accepted and clears the field; a component of the wrong type leaves the field as it
    // was.
    virtual bool Assign(Component* c) = 0; // false when c is not of the field's type
    virtual Component* Get() const = 0;
};

struct ListAdapter {
    virtual ~ListAdapter() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(size_t i, FieldVisitor& v) = 0;
};

struct StructAdapter {
    virtual ~StructAdapter() = default;
    virtual void Describe(FieldVisitor& v) = 0;
};

template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {
    using Type = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
// True for a type that has its own Describe(FieldVisitor&), which is what sends it to VisitStruct.
template <class T>
concept Describable = requires(T t, FieldVisitor& v) { t.Describe(v); };

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& v) = 0;
    virtual void Visit(const char* name, int& v) = 0;
    virtual void Visit(const char* name, float& v) = 0;
    virtual void Visit(const char* name, std::string& v) = 0;
    virtual void Visit(const char* name, Vec2& v) = 0;
    virtual void Visit(const char* name, Vec3& v) = 0;
    virtual void Visit(const char* name, Vec4& v) = 0;
    virtual void Visit(const char* name, Quat& v) = 0; // Euler degrees in files
    virtual void Visit(const char* name, TemplateRef& v) = 0;
    virtual void VisitObjectRef(const char* name, Handle<GameObject>& v) = 0;
    virtual void VisitComponentRef(const char* name, ComponentRefAdapter& v) = 0;
    virtual void VisitEnum(const char* name, int& v, const std::vector<std::string>& names) = 0;
    virtual void VisitList(const char* name, ListAdapter& v) = 0;
    virtual void VisitStruct(const char* name, StructAdapter& v) = 0;

    template <class T> void Field(const char* name, T& value);
};

namespace detail {

template <class T> struct ComponentRef final : ComponentRefAdapter {
    Handle<T>& h;
    explicit ComponentRef(Handle<T>& handle) : h(handle) {}
    bool Assign(Component* c) override;
    Component* Get() const override;
};

template <class V> struct VectorList final : ListAdapter {
    V& v;
    explicit VectorList(V& vec) : v(vec) {}
    size_t Size() const override { return v.size(); }
    void Resize(size_t n) override { v.resize(n); }
    // Elements have no name of their own, so they are visited under an empty one. The reference
    // v[i] is taken afresh for each call, since Resize may move the storage.
    void VisitElement(size_t i, FieldVisitor& fv) override { fv.Field("", v[i]); }
};

template <class T> struct DescribedStruct final : StructAdapter {
    T& t;
    explicit DescribedStruct(T& s) : t(s) {}
    void Describe(FieldVisitor& v) override { t.Describe(v); }
};

} // namespace detail

template <class T> void FieldVisitor::Field(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
        // The value travels through an int and is written back even if the visitor only read it.
        // The cast back checks no range, so a visitor must store a valid value.
        int i = static_cast<int>(value);
        VisitEnum(name, i, EnumNames<T>::names());
        value = static_cast<T>(i);
    } else if constexpr (IsHandle<T>::value) {
        using U = typename IsHandle<T>::Type;
        // GameObject is not a Component, so its handles cannot go through ComponentRefAdapter and
        // have a virtual of their own.
        if constexpr (std::is_same_v<U, GameObject>) {
            VisitObjectRef(name, value);
        } else {
            detail::ComponentRef<U> a(value);
            VisitComponentRef(name, a);
        }
    } else if constexpr (IsVector<T>::value) {
        // The elements of std::vector<bool> are proxies, which cannot bind to the T& that Field
        // takes.
        static_assert(!std::is_same_v<T, std::vector<bool>>, "use std::vector<int> for flags");
        detail::VectorList<T> a(value);
        VisitList(name, a);
    } else if constexpr (Describable<T>) {
        detail::DescribedStruct<T> a(value);
        VisitStruct(name, a);
    } else {
        // What is left must match a Visit overload exactly: a double, for instance, does not bind
        // to float& and fails to compile.
        Visit(name, value);
    }
}

} // namespace engine

#include "engine/Component.h"

namespace engine::detail {

// Defined after Component.h is included, because dynamic_cast needs the complete type, which is
// merely declared above.
template <class T> bool ComponentRef<T>::Assign(Component* c) {
    if (!c) {
        h = Handle<T>();
        return true;
    }
    T* t = dynamic_cast<T*>(c);
    if (!t) return false;
    h = Handle<T>(t, c);
    return true;
}

template <class T> Component* ComponentRef<T>::Get() const {
    T* t = h.get();
    // The cast at run time also allows a T that is a polymorphic interface not derived from
    // Component.
    return t ? dynamic_cast<Component*>(t) : nullptr;
}

} // namespace engine::detail
