#pragma once
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class GameObject;
class NavMeshAgent;

// What an agent's walk reads and writes each frame. The navigation system keeps these of all its agents
// side by side in one array, so that a frame streams through them instead of visiting each component
// wherever the heap put it; an agent not registered keeps its own copy. Packed to 104 bytes: at ten
// thousand agents every byte here is one the frame streams from memory.
struct NavMeshAgentState {
    NavMeshAgent* agent = nullptr;
    GameObject* object = nullptr; // the agent's, its transform inside it
    Vec3 position{0, 0, 0};       // simulated position on the surface
    float remainingAfterNext = 0; // path length from the next corner to the end
    // A copy of the next corner: a frame on a straight stretch then reads the state alone, not the
    // path's corners somewhere else on the heap.
    Vec3 corner{0, 0, 0};
    float yaw = 0;
    Vec3 velocity{0, 0, 0};
    uint32_t dataVersion = 0; // the low bits of the system's data version it was placed on
    Vec3 written{0, 0, 0};    // the transform position we last wrote or saw
    Vec2 heading{0, 1};       // sine and cosine of the yaw: the facing on the ground
    // The rotation last written, a turn about the vertical only: its y and w (x and z are 0). Both 0
    // (no rotation at all) until the first write.
    Vec2 writtenRotation{0, 0};
    uint16_t nextCorner = 0; // paths have at most a few hundred corners
    bool pathPending = false;
    bool hasPath = false;
    bool onMesh = false;
    bool stale = false;
    bool atStop = false; // standing where its stopping distance begins, path kept
};

} // namespace engine
