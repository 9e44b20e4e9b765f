#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Collider;

// Which trigger pairs touch, step by step. Each step hands in the pairs touching now; the difference
// from the step before gives the enters and leaves. Pairs are unordered: (a, b) and (b, a) are one.
class TriggerTracker {
public:
    // Ordered by the colliders' attachment order, never by address: the order of enters and leaves,
    // and which of the two hears first, must not change from run to run of a seeded game.
    struct Pair {
        Collider* first = nullptr;
        Collider* second = nullptr;
        uint64_t firstOrder = 0, secondOrder = 0;
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
        bool operator<(const Pair& o) const {
            return firstOrder != o.firstOrder ? firstOrder < o.firstOrder : secondOrder < o.secondOrder;
        }
    };

    void BeginStep() { now_.clear(); }
    void Touching(Collider* a, Collider* b);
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
    static Pair Ordered(Collider* a, Collider* b);
    static void Send(const Pair& p, bool enter);

    std::vector<Pair> current_; // sorted
    std::vector<Pair> now_;
    std::vector<Pair> merged_;
    std::vector<Pair> enters_;
    std::vector<Pair> leaves_;
};

} // namespace engine
