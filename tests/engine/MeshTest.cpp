/*
 * Checks the built-in mesh shapes and the merging of several meshes into one. Both tests rely on
 * the same winding helper, which compares each triangle's index order with its normals. The
 * primitives are tested for bounds and facing; the combiner is given moved, turned and mirrored
 * boxes along with parts that hold nothing, and the mirrored copy is then cut out of the result
 * and passed to the helper.
 */
#include "engine/Mesh.h"
#include "engine/MeshCombiner.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every triangle faces the way its vertex normals say (clockwise seen from the front) and, for the
// closed primitives, away from the centre.
void ExpectOutwardWinding(const Mesh& m, bool closed) {
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // The loop below looks up normals with vertex indices, so the two arrays must be equally long.
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
        // The direction of the cross product follows the index order, so swapping two indices
        // flips it. Its length is twice the triangle's area, which makes zero the sign of a
        // degenerate triangle.
        Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, m.normals[m.indices[i]]), 0) << "triangle " << i / 3;
        if (closed) {
            // Works because the closed shapes surround the origin. The plane and the quad pass
            // through it, so the product would be 0 for them.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0) << "triangle " << i / 3;
        }
    }
}

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        const char* name;
        Vec3 min, max;
        bool closed;
    };
    for (const Case& c : {Case{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                          Case{"plane", {-5, 0, -5}, {5, 0, 5}, false},
                          Case{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
                          Case{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                          Case{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                          Case{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true}}) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::Primitive(c.name);
        // Stops here on a null mesh, which is dereferenced below.
        ASSERT_TRUE(m);
        Vec3 mn, mx;
        m->Bounds(mn, mx);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(mn[k], c.min[k], 1e-4f);
            EXPECT_NEAR(mx[k], c.max[k], 1e-4f);
        }
        EXPECT_EQ(m->uvs.size(), m->vertices.size());
        ExpectOutwardWinding(*m, c.closed);
    }
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
    EXPECT_EQ(Mesh::Quad()->normals[0], Vec3(0, 0, -1));
    Vec3 mn, mx;
    // A mesh without vertices must report zero bounds rather than leftover start values of a
    // minimum and maximum search.
    Mesh().Bounds(mn, mx);
    EXPECT_EQ(mn, Vec3(0));
    EXPECT_EQ(mx, Vec3(0));
}

TEST(MeshCombinerTest, MergesMeshesWithTheirMatrices) {
    auto box = Mesh::Box();
    Mat4 moved = glm::translate(Mat4(1), Vec3(10, 0, 0));
    Mat4 turned = glm::rotate(glm::translate(Mat4(1), Vec3(0, 5, 0)), glm::radians(90.0f), Vec3(0, 1, 0));
    // The scale applies first and the translation last. Negating one axis turns the winding inside
    // out, so the combiner has to reverse the triangles of this part.
    Mat4 mirrored = glm::scale(glm::translate(Mat4(1), Vec3(0, 0, -10)), Vec3(-1, 2, 1));
    auto empty = std::make_shared<Mesh>();
    Mesh target;
    target.vertices = {{1, 2, 3}}; // replaced, not appended to
    uint64_t before = target.version;
    MeshCombiner::CombineInto(
        target, {{box, moved}, {nullptr, Mat4(1)}, {empty, Mat4(1)}, {box, turned}, {box, mirrored}});
    EXPECT_GT(target.version, before);
    // Five parts go in but only the three boxes count; the null and the empty mesh add nothing and
    // must not stop the merge.
    ASSERT_EQ(target.vertices.size(), box->vertices.size() * 3);
    ASSERT_EQ(target.indices.size(), box->indices.size() * 3);
    Vec3 mn, mx;
    target.Bounds(mn, mx);
    // The mirrored box reaches z = -10 - 0.5, the moved one x = 10 + 0.5 and the turned one y = 5
    // + 0.5.
    EXPECT_NEAR(mn.z, -10.5f, 1e-4f);
    EXPECT_NEAR(mx.x, 10.5f, 1e-4f);
    EXPECT_NEAR(mx.y, 5.5f, 1e-4f);
    // The second part's vertices follow the first part's.
    EXPECT_EQ(target.indices[box->indices.size()], box->indices[0] + box->vertices.size());
    // Normals stay unit length and the mirrored copy still faces outwards.
    for (const Vec3& n : target.normals)
        EXPECT_NEAR(glm::length(n), 1, 1e-4f);
    // Cuts the mirrored box out as a mesh of its own. It comes after two boxes, so its indices are
    // lowered by v0 to count from zero again.
    Mesh third;
    size_t v0 = box->vertices.size() * 2, i0 = box->indices.size() * 2;
    third.vertices.assign(target.vertices.begin() + static_cast<long>(v0), target.vertices.end());
    third.normals.assign(target.normals.begin() + static_cast<long>(v0), target.normals.end());
    for (size_t i = i0; i < target.indices.size(); ++i)
        third.indices.push_back(target.indices[i] - static_cast<uint32_t>(v0));
    // Back to the origin, since the outward check measures from there.
    for (Vec3& v : third.vertices)
        v -= Vec3(0, 0, -10);
    ExpectOutwardWinding(third, true);
}

} // namespace
