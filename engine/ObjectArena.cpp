#include "engine/ObjectArena.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define CURATOR_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CURATOR_ARENA_ASAN 1
#endif
#endif
#ifdef CURATOR_ARENA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr size_t kReserve = size_t{64} << 30; // address space only: committed a chunk at a time
constexpr size_t kGrain = 16;
constexpr size_t kLine = 64;
constexpr size_t kClasses = ObjectArena::kLargest / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

struct State {
    std::mutex lock;
    bool tried = false;
    std::atomic<char*> begin{nullptr}; // the reservation, aligned to a chunk
    std::atomic<char*> end{nullptr};
    char* committed = nullptr; // end of the part that can be written
    char* next = nullptr;      // first byte never handed out
    std::array<FreeBlock*, kClasses> free16{};
    std::array<FreeBlock*, kClasses> free64{};
};

// Never destroyed: objects that outlive everything else still give their blocks back here.
State& Arena() {
    static State* s = new State;
    return *s;
}

// Under AddressSanitizer a freed block is poisoned whole (its free-list link too, lifted only while the
// list itself reads or writes it), so a use after ObjectArena::Free is reported as it would be after
// free; a handed-out block is addressable for the size asked, so a read past it is reported too.
void Poison(void* p, size_t n) {
#ifdef CURATOR_ARENA_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

void Unpoison(void* p, size_t n) {
#ifdef CURATOR_ARENA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

size_t RoundUp(size_t n, size_t to) {
    return (n + to - 1) / to * to;
}

char* AlignUp(char* p, size_t to) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    return p + (RoundUp(at, to) - at);
}

bool Reserve(State& s) {
    s.tried = true;
    void* p = mmap(nullptr, kReserve + ObjectArena::kChunk, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    char* start = AlignUp(static_cast<char*>(p), ObjectArena::kChunk);
    s.committed = s.next = start;
    s.end.store(start + kReserve);
    s.begin.store(start);
    return true;
}

bool Commit(State& s) {
    if (s.committed == s.end.load()) return false;
    if (mprotect(s.committed, ObjectArena::kChunk, PROT_READ | PROT_WRITE) != 0) return false;
    // Advice only: a system without huge pages refuses it and the chunk stays on small pages.
    madvise(s.committed, ObjectArena::kChunk, MADV_HUGEPAGE);
    s.committed += ObjectArena::kChunk;
    return true;
}

FreeBlock*& ListOf(State& s, size_t rounded, size_t alignment) {
    return (alignment == kLine ? s.free64 : s.free16)[rounded / kGrain - 1];
}

void* Take(State& s, size_t size, size_t rounded, size_t alignment) {
    FreeBlock*& list = ListOf(s, rounded, alignment);
    if (FreeBlock* block = list) {
        Unpoison(block, sizeof(FreeBlock));
        list = block->next;
        Poison(block, rounded);
        Unpoison(block, size);
        return block;
    }
    if (!s.tried) Reserve(s);
    if (!s.begin.load()) return nullptr;
    char* at = AlignUp(s.next, alignment);
    // The committed part is one stretch, so a block may run on into the next chunk.
    while (at + rounded > s.committed)
        if (!Commit(s)) return nullptr;
    s.next = at + rounded;
    Poison(at, rounded);
    Unpoison(at, size);
    return at;
}

size_t ClassAlignment(size_t alignment) {
    return alignment <= kGrain ? kGrain : kLine;
}

} // namespace

void* ObjectArena::Allocate(size_t size, size_t alignment) {
    if (size <= kLargest && alignment <= kLine) {
        const size_t a = ClassAlignment(alignment);
        State& s = Arena();
        std::lock_guard guard(s.lock);
        const size_t asked = size == 0 ? 1 : size;
        if (void* p = Take(s, asked, RoundUp(asked, a), a)) return p;
    }
    if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        return ::operator new (size, std::align_val_t{alignment});
    return ::operator new(size);
}

void ObjectArena::Free(void* p, size_t size, size_t alignment) noexcept {
    if (!p) return;
    if (!Owns(p)) {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete (p, std::align_val_t{alignment});
        else
            ::operator delete(p);
        return;
    }
    const size_t a = ClassAlignment(alignment);
    State& s = Arena();
    std::lock_guard guard(s.lock);
    const size_t rounded = RoundUp(size == 0 ? 1 : size, a);
    FreeBlock*& list = ListOf(s, rounded, a);
    Unpoison(p, sizeof(FreeBlock));
    list = new (p) FreeBlock{list};
    Poison(p, rounded);
}

bool ObjectArena::Owns(const void* p) {
    const State& s = Arena();
    const char* begin = s.begin.load();
    return begin && p >= begin && p < s.end.load();
}

} // namespace engine
