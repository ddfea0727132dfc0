/*
 * Checks the geometry a MeshBuilder produces by reading the vertices and indices of the built
 * MeshData. One test builds three solids at an offset, plain and mirrored, and hands each to a
 * shared winding check. The other fills two sub-meshes out of order and compares counts and
 * offsets after Build.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Every triangle must be clockwise seen from outside the (convex) solid:
// cross(b - a, c - a) points away from the solid's centre.
void ExpectOutwardWinding(const MeshData& d, const glm::vec3& centre, const char* what) {
    ASSERT_FALSE(d.Indices.empty()) << what;
    for (std::size_t i = 0; i < d.Indices.size(); i += 3) {
        const glm::vec3 a = d.Vertices[d.Indices[i]].Position, b = d.Vertices[d.Indices[i + 1]].Position,
                        c = d.Vertices[d.Indices[i + 2]].Position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        const glm::vec3 mid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, mid - centre), 0.0f) << what << " triangle " << i / 3;
        // Stored normals agree with the face.
        EXPECT_GT(glm::dot(d.Vertices[d.Indices[i]].Normal, n), 0.0f)
            << what << " normal of triangle " << i / 3;
    }
}
} // namespace

TEST(MeshBuilder, SolidsAreWoundClockwiseFromOutsideEvenWhenMirrored) {
    const glm::vec3 at(2.0f, 1.0f, -3.0f);
    for (float mirror : {1.0f, -1.0f}) {
        // A scale of -1 on x gives the matrix a negative determinant, which reverses the winding
        // of transformed triangles unless the index order is swapped to match.
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(mirror, 1.0f, 1.0f));
        MeshBuilder box, cyl, cone;
        box.AddBox(m, {1.0f, 2.0f, 3.0f}, glm::vec4(1.0f));
        cyl.AddCylinder(m, 0.5f, 2.0f, 7, true, glm::vec4(1.0f));
        cone.AddCone(m, 0.5f, 1.0f, 5, true, glm::vec4(1.0f));
        ExpectOutwardWinding(box.Build(), at, "box");
        ExpectOutwardWinding(cyl.Build(), at, "cylinder");
        // The reference point must lie strictly inside the solid: one in the plane of a face gives
        // a dot product of 0 and fails.
        ExpectOutwardWinding(cone.Build(), at + glm::vec3(0, 0.25f, 0), "cone");
    }
}

TEST(MeshBuilder, TriangleCountsAndSubMeshLayout) {
    MeshBuilder b;
    b.BeginSubMesh(1);
    b.AddQuad(glm::mat4(1.0f), {1.0f, 1.0f}, glm::vec4(1.0f));
    b.BeginSubMesh(0);
    b.AddCone(glm::mat4(1.0f), 1.0f, 1.0f, 4, false, glm::vec4(1.0f));
    b.AddCylinder(glm::mat4(1.0f), 1.0f, 1.0f, 6, true, glm::vec4(0.5f));
    const MeshData d = b.Build();
    ASSERT_EQ(d.SubMeshes.size(), 2u);
    // The uncapped cone gives 4 triangles; the cylinder gives two side and two cap triangles per
    // segment, 24. Sub-mesh 1 therefore starts at index 28 * 3 = 84, although it was filled first.
    EXPECT_EQ(d.SubMeshes[0].IndexCount / 3, 4u + 6u * 4u);
    EXPECT_EQ(d.SubMeshes[1].IndexCount / 3, 2u);
    EXPECT_EQ(d.SubMeshes[1].FirstIndex, d.SubMeshes[0].IndexCount);
    // The quad faces -z, towards a camera looking along +z.
    const std::uint32_t q = d.Indices[d.SubMeshes[1].FirstIndex];
    EXPECT_EQ(d.Vertices[q].Normal, glm::vec3(0, 0, -1));
}
