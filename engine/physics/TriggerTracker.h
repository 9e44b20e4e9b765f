#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// Which trigger pairs touch, step by step. Each step hands in the pairs touching now; the difference
// from the step before gives the enters and leaves. Pairs are unordered: (a, b) and (b, a) are one.
// Pairs are kept and handed out in the order of their colliders' handle indexes, which a seeded run
// repeats; the colliders' addresses, which depend on how the heap happened to be laid out, would
// not, and the order of trigger events decides much of what the game does next.
class TriggerTracker {
public:
    using Pair = std::pair<Collider*, Collider*>;

    void BeginStep() { now_.clear(); }
    // ka and kb: the colliders' handle indexes (unique among live colliders).
    void Touching(Collider* a, uint32_t ka, Collider* b, uint32_t kb);
    // Compares with the previous step; enters and leaves are appended to the pending lists.
    void EndStep();
    // A collider is leaving the world: every pair it is in becomes a pending leave.
    void Forget(Collider* c);
    // Hands out pending leaves then enters; dispatch may add more, which wait for the next call.
    void Dispatch();
    // Hands out, at once, the pending leaves that involve c (it is about to be freed).
    void DispatchFor(Collider* c);
    size_t size() const { return current_.size(); }

private:
    struct Touch {
        uint64_t key; // the lower handle index above the higher one
        Pair pair;    // the collider with the lower index first
        bool operator<(const Touch& o) const { return key < o.key; }
        bool operator==(const Touch& o) const { return key == o.key; }
        bool Involves(const Collider* c) const { return pair.first == c || pair.second == c; }
    };
    static void Send(const Pair& p, bool enter);

    std::vector<Touch> current_; // sorted
    std::vector<Touch> now_;
    std::vector<Touch> enters_;
    std::vector<Touch> leaves_;
};

} // namespace engine
