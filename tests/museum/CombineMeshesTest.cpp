/*
 * Checks that merging meshes leaves the geometry in place. For each root transform it records the
 * world position of every piece vertex, adds the merging component, runs one frame, and then
 * compares the merged vertices, taken through the root's transform, with the recorded ones. The
 * recording has to come first, since it is the only reference for the comparison.
 */
#include "museum/CombineMeshes.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/World.h"

#include <gtest/gtest.h>

namespace curator::test {
namespace {

using engine::Vec3;

// A root that is moved, turned and scaled, with two box pieces under it: the merged mesh, drawn with
// the root's transform, must stand exactly where the pieces stood.
TEST(CombineMeshes, TheMergedMeshStandsWhereThePiecesStood) {
    // From plain to hard: moved only, turned a quarter, scaled unevenly, then all of these
    // together.
    struct Case {
        Vec3 position, euler, scale;
    } cases[] = {
        {{3, 1, -2}, {0, 0, 0}, {1, 1, 1}},
        {{3, 1, -2}, {0, 90, 0}, {1, 1, 1}},
        {{0, 0, 0}, {0, 0, 0}, {2, 1, 0.5f}},
        {{-4, 2, 7}, {20, 135, -10}, {1.5f, 2, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.y << " " << c.scale.x);
        engine::World world;
        engine::GameObject* root = world.CreateObject("Walls");
        root->transform().SetPosition(c.position);
        root->transform().SetEulerAngles(c.euler);
        root->transform().SetLocalScale(c.scale);
        std::vector<Vec3> before;
        for (Vec3 at : {Vec3(1, 0, 2), Vec3(-2, 1, 0)}) {
            engine::GameObject* piece = world.CreateObject("Piece", root);
            piece->transform().SetLocalPosition(at);
            // The tilt means a piece's own rotation has to be carried into the merged vertices,
            // not just its offset.
            piece->transform().SetLocalEulerAngles({30, 0, 0});
            auto* renderer = piece->AddComponent<engine::MeshRenderer>();
            engine::Mat4 m = piece->transform().localToWorld();
            for (Vec3 v : renderer->ResolvedMesh()->vertices)
                before.push_back(Vec3(m * engine::Vec4(v, 1)));
        }
        root->AddComponent<CombineMeshes>();
        world.Frame(0.02f);

        auto* merged = root->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(merged && merged->sharedMesh);
        // Merging must not move the root itself.
        EXPECT_EQ(root->transform().position(), c.position);
        engine::Mat4 m = root->transform().localToWorld();
        const auto& vertices = merged->sharedMesh->vertices;
        ASSERT_EQ(vertices.size(), before.size());
        float worst = 0;
        // Vertices are compared index by index, so the merge must also keep the order: first piece
        // first, each in its mesh's own order.
        for (size_t i = 0; i < vertices.size(); ++i)
            worst = std::max(worst, glm::length(Vec3(m * engine::Vec4(vertices[i], 1)) - before[i]));
        EXPECT_LT(worst, 1e-4f);
    }
}

} // namespace
} // namespace curator::test
