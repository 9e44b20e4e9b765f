#pragma once
#include "engine/Math.h"
#include "engine/WorldSystem.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgentState.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

class dtNavMeshQuery;

namespace engine {

class World;
class NavMeshAgent;
class NavMeshData;
class Transform;

// Owns the world's agent types and navigation data and walks the agents once a frame. Path requests
// are served in the navigation step, at most pathBudget per frame, so that a crowd re-targeted at
// once (after the data was replaced, say) spreads its searches over a few frames.
class NavigationSystem : public WorldSystem {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    int Order() const override { return 20; }
    void FrameStep(float dt) override;
    void OnComponentRemoved(Component& c) override;

    int pathBudget = 128;

    // Agent types.
    int settingsCount() const { return static_cast<int>(settings_.size()); }
    const NavMeshBuildSettings& settingsByIndex(int index) const;
    const NavMeshBuildSettings* settingsByID(int agentTypeID) const;
    NavMeshBuildSettings CreateSettings(NavMeshBuildSettings values);
    void SetSettings(const NavMeshBuildSettings& s);

    // Data sets.
    int AddData(std::shared_ptr<NavMeshData> data);
    bool HasData(int instanceId) const;
    void RemoveData(int instanceId);
    void RemoveAllData();
    // Bumped whenever the data answering for an agent type changes.
    uint64_t dataVersion() const { return dataVersion_; }

    // Queries; agentTypeID picks the data set.
    bool CalculatePath(Vec3 from, Vec3 to, int agentTypeID, NavMeshPath& path);
    bool SamplePosition(Vec3 source, int agentTypeID, float maxDistance, Vec3& out);

    // Used by agents.
    void Register(NavMeshAgent& a);
    void Unregister(NavMeshAgent& a);
    bool Place(NavMeshAgent& a, Vec3 position);
    size_t agentCount() const { return states_.size(); }

    struct TypeQuery;

private:
    friend class NavMeshAgent;
    TypeQuery* QueryFor(int agentTypeID);
    void ServePaths();
    void Place(NavMeshAgentState& s, int agentTypeID, Vec3 position);
    void Walk(NavMeshAgentState& s, float dt);
    static void Turn(NavMeshAgentState& s, const NavMeshAgent& a, Transform& t, bool root, float dt);
    static void Prefetch(const NavMeshAgentState& s);

    struct DataEntry {
        int id;
        std::shared_ptr<NavMeshData> data;
    };
    World& world_;
    std::vector<NavMeshBuildSettings> settings_;
    std::vector<DataEntry> data_;
    std::vector<std::unique_ptr<TypeQuery>> queries_;
    // The walking state of every registered agent, in no particular order; an agent holds its index.
    std::vector<NavMeshAgentState> states_;
    std::vector<NavMeshAgent*> pathQueue_;
    uint64_t dataVersion_ = 1;
    int nextDataId_ = 1;
};

} // namespace engine
