#include "engine/ObjectArena.h"
#include "engine/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

bool AlignedTo(const void* p, size_t alignment) {
    return reinterpret_cast<uintptr_t>(p) % alignment == 0;
}

TEST(ObjectArenaTest, BlocksAreAlignedApartAndReusedByClass) {
    struct Case {
        size_t size, alignment;
        bool owned;
    };
    // The arena owns blocks up to 4096 bytes and alignments up to 64 in this table. One byte more,
    // or an alignment of 128 even for 64 bytes, still yields a usable block, but Owns says false.
    const std::vector<Case> cases = {
        {1, 8, true},     {24, 16, true},    {100, 16, true},  {384, 64, true},
        {4096, 64, true}, {4097, 16, false}, {64, 128, false}, {ObjectArena::kLargest * 4, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, alignment " << c.alignment);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 40; ++i) {
            auto* p = static_cast<unsigned char*>(ObjectArena::Allocate(c.size, c.alignment));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(AlignedTo(p, c.alignment));
            EXPECT_EQ(ObjectArena::Owns(p), c.owned);
            // Fills each block with its own number, 1 to 40, over the full size, so an overlap
            // with a later block shows up as a wrong byte.
            std::memset(p, i + 1, c.size);
            blocks.push_back(p);
        }
        // No block ran into another.
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t k = 0; k < c.size; k += std::max<size_t>(1, c.size / 7))
                ASSERT_EQ(blocks[i][k], static_cast<unsigned char>(i + 1));
        unsigned char* last = blocks.back();
        // Free is given the same size and alignment as Allocate.
        ObjectArena::Free(last, c.size, c.alignment);
        blocks.pop_back();
        // Which block comes back next is only checked for owned blocks.
        if (c.owned) {
            // Another class does not get it; its own does, next.
            void* other = ObjectArena::Allocate(c.size + 64, c.alignment);
            EXPECT_NE(other, last);
            void* again = ObjectArena::Allocate(c.size, c.alignment);
            EXPECT_EQ(again, last);
            ObjectArena::Free(other, c.size + 64, c.alignment);
            // Returned to the list so that the loop below frees it with the others.
            blocks.push_back(static_cast<unsigned char*>(again));
        }
        for (unsigned char* p : blocks)
            ObjectArena::Free(p, c.size, c.alignment);
    }
    ObjectArena::Free(nullptr, 16, 16); // like delete of a null pointer
}

TEST(ObjectArenaTest, ObjectsAndComponentsLiveThereAndGiveTheirMemoryBack) {
    World world;
    GameObject* o = world.CreateObject("Visitor");
    auto* recorder = o->AddComponent<testing_support::Recorder>();
    auto* agent = o->AddComponent<NavMeshAgent>();
    EXPECT_TRUE(ObjectArena::Owns(o));
    EXPECT_TRUE(ObjectArena::Owns(recorder));
    EXPECT_TRUE(ObjectArena::Owns(agent)); // placed by its own rule, in the arena too
    EXPECT_TRUE(AlignedTo(&o->transform(), alignof(Transform)));
    GameObject* bare = world.CreateObject("Bare");
    // Kept only to compare addresses; neither this pointer nor o may be dereferenced after the
    // frame below.
    const void* freed = bare;
    world.Destroy(bare);
    world.Destroy(o);
    // Destroy is deferred, so the memory is not given back until this frame ends.
    world.Frame(0.02f);
    // The next object takes a block the destroyed ones left.
    GameObject* next = world.CreateObject("Next");
    // Either block will do, so the test does not depend on the order in which the two objects are
    // freed.
    EXPECT_TRUE(static_cast<const void*>(next) == freed || static_cast<const void*>(next) == o);
    // Runs one more frame with an object living in the reused block.
    world.Frame(0.02f);
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
#define ARENA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENA_TEST_ASAN 1
#endif
#endif

// A block the arena took back is as out of bounds as freed heap memory, so AddressSanitizer reports
// a late read through an old pointer; a block handed out again is readable for the size asked.
TEST(ObjectArenaDeathTest, AUseAfterFreeIsReportedUnderAddressSanitizer) {
#ifndef ARENA_TEST_ASAN
    GTEST_SKIP() << "built without AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* p = static_cast<volatile unsigned char*>(ObjectArena::Allocate(48, 16));
    ASSERT_TRUE(ObjectArena::Owns(const_cast<unsigned char*>(p)));
    p[47] = 7;
    ObjectArena::Free(const_cast<unsigned char*>(p), 48, 16);
    EXPECT_DEATH((void)p[20], "use-after-poison|use-after-free");
    auto* again = static_cast<volatile unsigned char*>(ObjectArena::Allocate(48, 16));
    ASSERT_EQ(again, p);
    again[47] = 9; // reused: addressable again
    EXPECT_EQ(again[47], 9);
    ObjectArena::Free(const_cast<unsigned char*>(again), 48, 16);
#endif
}
