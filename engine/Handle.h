#pragma once
// Weak references to engine objects: a slot index with a generation. A handle reads as empty from the
// moment its object is destroyed, long before the memory goes away at the end of the frame.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

class HandleRegistry {
public:
    // Slot 0 stays empty so that a zero index can mean "none".
    static uint32_t Acquire(uint32_t& generation);
    static void Release(uint32_t index);
    static bool Alive(uint32_t index, uint32_t generation) {
        return index != 0 && index < generations().size() && generations()[index] == generation;
    }
    static uint32_t Generation(uint32_t index) { return generations()[index]; }
    // Asks for the line that a look-up of this slot reads.
    static void Prefetch(uint32_t index);

private:
    static std::vector<uint32_t>& generations();
    static std::vector<uint32_t>& freeSlots();
};

// Base of everything a handle can point at (game objects and components).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    // Objects and components live in the object arena (see ObjectArena.h).
    static void* operator new(size_t size);
    static void* operator new(size_t size, std::align_val_t alignment);
    static void operator delete(void* p, size_t size) noexcept;
    static void operator delete(void* p, size_t size, std::align_val_t alignment) noexcept;

    uint32_t handleIndex() const { return index_; }
    uint32_t handleGeneration() const { return generation_; }
    bool IsAlive() const { return HandleRegistry::Alive(index_, generation_); }
    // Makes every handle to this object read as empty; the object itself lives on until freed.
    void InvalidateHandles();

private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    bool released_ = false;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // For T derived from Object.
    template <class U,
              class = std::enable_if_t<std::is_base_of_v<Object, U> && std::is_convertible_v<U*, T*>>>
    Handle(U* p) {
        if (p) Set(p, p);
    }
    // For interfaces implemented by an object: the owner decides the lifetime.
    Handle(T* p, const Object* owner) {
        if (p && owner) Set(p, owner);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : index_(other.index_), generation_(other.generation_), ptr_(other.ptr_) {}

    T* get() const { return ptr_ && HandleRegistry::Alive(index_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }
    void Prefetch() const {
        if (index_) HandleRegistry::Prefetch(index_);
    }
    // Two handles are equal when they name the same live object (two empty handles are equal).
    template <class U> bool operator==(const Handle<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    // The raw pointer even if dead: only for identity comparisons of slots, never to dereference.
    const void* identity() const { return ptr_; }

private:
    template <class U> friend class Handle;
    void Set(T* p, const Object* owner) {
        ptr_ = p;
        index_ = owner->handleIndex();
        generation_ = owner->handleGeneration();
    }
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    T* ptr_ = nullptr;
};

} // namespace engine
