#pragma once
// Memory for game objects and components.
//
// With thousands of visitors, each made of some forty objects, a frame waited on address
// translation more than on memory: on 4 KB pages nearly every object a frame touches sits on a
// page of its own, and the translations of a whole crowd do not fit the processor's tables. The
// arena hands out blocks from one reserved stretch of address space, committed 2 MB at a time and
// offered to the kernel for huge pages (taken where the system has them enabled; elsewhere the
// arena still keeps the objects of one visitor side by side, in the order they were made).
//
// Blocks come in size classes of 16 bytes, for an alignment of 16 or 64, and a freed block waits
// for the next request of its class. Memory is never given back to the system: a game grows to its
// largest scene and stays near it. Larger blocks or stricter alignments, and every request once the
// reservation is used up or could not be made, go to the ordinary heap. Safe from any thread.
#include <cstddef>

namespace engine {

class ObjectArena {
public:
    static constexpr size_t kLargest = 4096;
    static constexpr size_t kChunk = size_t{2} << 20;

    static void* Allocate(size_t size, size_t alignment);
    // Size and alignment as they were asked for.
    static void Free(void* p, size_t size, size_t alignment) noexcept;
    static bool Owns(const void* p);
};

} // namespace engine
