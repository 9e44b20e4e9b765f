#pragma once
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// The physics world's broadphase: Bullet's sweep and prune for every proxy but the crowd's, and a grid
// of ground cells for the crowd, the proxies of the given groups whose filters take in none of those
// groups (kinematic bodies and characters: they only ever meet moving bodies and trigger volumes).
//
// Why: in a sweep and prune the cost of a move is the number of box ends it passes, and a crowd packed
// into a few rooms has thousands of ends within a step's reach of each box, on every axis, although no
// two of its members ever pair. In the grid a crowd proxy's move costs the few proxies near it that it
// can pair with ("partners": proxies whose mask takes in a crowd group), found in the cells it covers;
// a partner's move costs the crowd proxies in its cells. Pairs of both kinds go into the one pair
// cache, so the dispatcher and the trigger tests see no difference.
//
// Limits: the grid covers the ground plane (x and z; a crowd stands on floors, so height would
// separate nothing); a proxy covering more than kMaxCells cells is kept in a list that every query
// visits instead. Rays and box queries visit the crowd proxies of the cells they cover, or every
// crowd proxy when that is fewer. Of the sweep's proxies a ray or a sweep is handed only those whose
// box it comes within half a metre of (and the simulated bodies, whose boxes lag), found in the
// sweep's ray accelerator (a tree of the same boxes) and handed over in the order of the sweep's own
// scan, so that every answer (the first of equal hits included) stays as the scan gave it: a settled
// museum's stacks of cash and litter made every move of the player a shape cast against each of
// them, and a scan of every box cost each falling piece of litter's ground ray tens of microseconds.
class CrowdBroadphase : public btBroadphaseInterface {
public:
    // unculledGroups: proxies whose boxes may lag behind their shapes (simulated bodies: a step moves
    // them after it refreshed their boxes), which every ray and sweep is handed, reached or not.
    CrowdBroadphase(int crowdGroups, int unculledGroups);
    ~CrowdBroadphase() override;
    CrowdBroadphase(const CrowdBroadphase&) = delete;
    CrowdBroadphase& operator=(const CrowdBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabbMin = btVector3(0, 0, 0),
                 const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                  btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // How many proxies are in the crowd's grid (for tests).
    size_t crowdCount() const { return members_.size() - freeMembers_.size(); }

    // The layer of a proxy's owner and the layers it can meet, as the pair cache's filter tests them
    // (a pair forms only if each side's touch mask takes in the other's layer). Ray callbacks test a
    // crowd proxy's layer too. A proxy whose masks were never given counts as on and meeting every
    // layer. Why: a packed museum's floor holds thousands of litter items and cash pickups beside the
    // crowd, which none of the visitors can pair with; told apart by these masks, kept beside the
    // grid's cells, they cost a visitor's move no read of their boxes and no call of the filter, and
    // their number per cell grows with the crowd. Limit: give the same masks the filter reads,
    // whenever they change.
    void SetMasks(btBroadphaseProxy* proxy, uint32_t layers, uint32_t touch);
    // The layers the next rays are asked on (every layer when not told): a ray on layers that no crowd
    // proxy is on does not visit the crowd's cells at all. The litter's ground rays are on the floor's
    // layer alone, and in a packed crowd each visited every visitor of the cells it crossed, to be told
    // by its callback that none of them counts.
    void SetQueryLayers(uint32_t layers) { queryLayers_ = layers; }

private:
    struct Cells {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool big = false; // too many cells to list: kept in a list of its own instead
        bool operator==(const Cells&) const = default;
        int64_t count() const {
            return (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
        }
    };
    // A member's partners: nearly always one or two (the volumes it stands in), kept inside the
    // member, which its move has just written, rather than in a list of their own on the heap: a wait
    // for memory at each of a crowd's moves. More spill over to the heap, in the same order.
    class ProxyList {
    public:
        size_t size() const { return size_; }
        btBroadphaseProxy* operator[](size_t i) const { return data()[i]; }
        btBroadphaseProxy* const* begin() const { return data(); }
        btBroadphaseProxy* const* end() const { return data() + size_; }
        void push_back(btBroadphaseProxy* p);
        // The last one takes the place of the one taken out.
        void SwapRemove(size_t i);
        void clear() {
            size_ = 0;
            heap_.clear();
        }

    private:
        static constexpr size_t kInside = 4;
        btBroadphaseProxy* const* data() const { return heap_.empty() ? inside_ : heap_.data(); }
        btBroadphaseProxy** data() { return heap_.empty() ? inside_ : heap_.data(); }
        btBroadphaseProxy* inside_[kInside] = {};
        std::vector<btBroadphaseProxy*> heap_; // all of them once spilled (then as many as size_)
        size_t size_ = 0;
    };
    struct Member : btBroadphaseProxy {
        using btBroadphaseProxy::btBroadphaseProxy;
        Cells cells;
        ProxyList partners; // the partners it is paired with now
        uint64_t seen = 0;  // the query that last visited it
        size_t bigIndex = 0;
        uint32_t layers = ~0u; // never given: every layer
        uint32_t touch = ~0u;
    };
    struct Partner {
        btBroadphaseProxy* proxy = nullptr; // null: the sweep's handle is not a partner
        Cells cells;
        uint64_t seen = 0;
        size_t listIndex = 0; // place in partnerList_
        size_t bigIndex = 0;
        uint32_t layers = ~0u;
        uint32_t touch = ~0u;
    };
    // A partner as its cells list it: with its masks, so that a crowd proxy it can never pair with
    // passes it by without a read of the partner itself.
    struct PartnerRef {
        btBroadphaseProxy* proxy = nullptr;
        uint32_t layers = ~0u;
        uint32_t touch = ~0u;
        bool operator==(const PartnerRef& o) const { return proxy == o.proxy; }
    };
    template <class T> using Grid = std::unordered_map<uint64_t, std::vector<T>>;

    static Cells CellsOf(const btVector3& aabbMin, const btVector3& aabbMax);
    static Cells Union(const Cells& a, const Cells& b);
    static bool IsMember(const btBroadphaseProxy* p);
    // Whether the filter could let the two pair, by their masks alone.
    static bool MayPair(uint32_t layersA, uint32_t touchA, uint32_t layersB, uint32_t touchB) {
        return (touchA & layersB) && (touchB & layersA);
    }
    PartnerRef RefOf(const Partner& p) const { return {p.proxy, p.layers, p.touch}; }
    Partner* PartnerOf(const btBroadphaseProxy* p);
    template <class T> static void List(Grid<T>& grid, const Cells& cells, T item);
    template <class T> static void Unlist(Grid<T>& grid, const Cells& cells, T item);
    template <class T, class Fn>
    static void VisitCells(const Grid<T>& grid, const std::vector<T>& big, const Cells& cells, Fn&& visit);
    // Those the member's masks may pair with only.
    template <class Fn> void ForPartnersIn(const Member& m, Fn&& fn);
    template <class Fn> void ForMembersIn(const Cells& cells, Fn&& fn);

    btBroadphaseProxy* AddMember(const btVector3& aabbMin, const btVector3& aabbMax, void* userPtr, int group,
                                 int mask, btDispatcher* dispatcher);
    void RemoveMember(Member& m, btDispatcher* dispatcher);
    void PlaceMember(Member& m, const Cells& cells);
    void AddPartner(btBroadphaseProxy* q, btDispatcher* dispatcher);
    void RemovePartner(Partner& p, btDispatcher* dispatcher);
    void PlacePartner(Partner& p, const Cells& cells);
    // Brings the member's pairs in line with the boxes as they are now.
    void PairMember(Member& m, btDispatcher* dispatcher);
    // The same for the crowd proxies in the given cells against one partner.
    void PairPartner(btBroadphaseProxy& q, const Cells& area, btDispatcher* dispatcher);

    using Sweep = bt32BitAxisSweep3;
    // Adds the unculled proxies and puts the lot in the order the sweep's own scan of its boxes
    // visits them (by where they end along x), once each.
    void InScanOrder(std::vector<btBroadphaseProxy*>& proxies) const;

    int crowdGroups_;
    int unculledGroups_;
    std::vector<btBroadphaseProxy*> unculled_; // the sweep's proxies of those groups
    btHashedOverlappingPairCache pairs_;
    Sweep sweep_;
    std::vector<std::unique_ptr<Member>> members_; // by slot; a crowd proxy's id is kFirstCrowdId + slot
    std::vector<int> freeMembers_;
    std::vector<Member*> bigMembers_;
    std::vector<Partner> partners_; // by the sweep's handle id
    std::vector<btBroadphaseProxy*> partnerList_;
    std::vector<PartnerRef> bigPartners_;
    Grid<Member*> memberCells_;
    Grid<PartnerRef> partnerCells_;
    uint64_t query_ = 0;
    // Crowd proxies on each layer, and those on every layer (not told).
    int onLayer_[32] = {};
    int onEveryLayer_ = 0;
    uint32_t queryLayers_ = ~0u;
    void CountLayers(uint32_t layers, int by);
    bool CrowdOnAny(uint32_t layers) const;
};

} // namespace engine
