/*
 * Hands out numbered slots whose generation counters tell a live object from an earlier user of
 * the same slot. An Object acquires its slot on construction and gives it back once, on
 * destruction or earlier through InvalidateHandles(). Its memory is a separate matter, routed to
 * ObjectArena by the class operators.
 */
#include "engine/Handle.h"

#include "engine/ObjectArena.h"

namespace engine {

std::vector<uint32_t>& HandleRegistry::generations() {
    // Starts with one entry, so the first index handed out is 1.
    static std::vector<uint32_t> g(1, 0);
    return g;
}

std::vector<uint32_t>& HandleRegistry::freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}

uint32_t HandleRegistry::Acquire(uint32_t& generation) {
    auto& g = generations();
    auto& f = freeSlots();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(g.size());
        g.push_back(0);
    }
    // Acquire and Release both add one, so a slot in use has an odd generation and a free one an
    // even. Slot 1 starts at 1, goes to 2 on release and returns as 3, which no handle holding 1
    // matches.
    generation = ++g[index];
    return index;
}

void HandleRegistry::Prefetch(uint32_t index) {
    const auto& g = generations();
    if (index < g.size()) __builtin_prefetch(g.data() + index);
}

void HandleRegistry::Release(uint32_t index) {
    ++generations()[index];
    freeSlots().push_back(index);
}

void* Object::operator new(size_t size) {
    return ObjectArena::Allocate(size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void* Object::operator new(size_t size, std::align_val_t alignment) {
    return ObjectArena::Allocate(size, static_cast<size_t>(alignment));
}

void Object::operator delete(void* p, size_t size) noexcept {
    ObjectArena::Free(p, size, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void Object::operator delete(void* p, size_t size, std::align_val_t alignment) noexcept {
    ObjectArena::Free(p, size, static_cast<size_t>(alignment));
}

Object::Object() {
    index_ = HandleRegistry::Acquire(generation_);
}

Object::~Object() {
    InvalidateHandles();
}

void Object::InvalidateHandles() {
    // The destructor also comes through here. A second release would list the slot twice and give
    // it to two objects.
    if (released_) return;
    released_ = true;
    HandleRegistry::Release(index_);
}

} // namespace engine
