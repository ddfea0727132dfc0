/*
 * Loads a model file from a temporary directory and checks that the plant source hands out the
 * library's own mesh and material by address, not copies.
 */
#include "field/PlantModelLibrarySource.h"
#include "engine/render/ModelLibrary.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PlantModelLibrarySource, APlantIsDrawnWithItsModelsMeshAndFirstSlotMaterial) {
    TestSupport::TempDir dir;
    // Two slots with different colours, so that taking the first one is a real choice.
    dir.Write("wheat_a.json",
              R"({"slots": [{"name": "crop", "color": "#E3B341"}, {"name": "tip", "color": "#FFFFFF"}],
        "primitives": [{"type": "quad", "slot": "crop", "size": [0.5, 0.7]}, {"type": "quad", "slot": "tip", "size": [0.1, 0.1]}]})");
    Engine::ModelLibrary models;
    models.LoadDirectory(dir.Path());
    Field::PlantModelLibrarySource source(models);

    const Engine::Mesh* mesh = nullptr;
    const Engine::Material* material = nullptr;
    ASSERT_TRUE(source.TryGetPlantModel("wheat_a", mesh, material));
    EXPECT_EQ(mesh, &models.Get("wheat_a").GetMesh());
    EXPECT_EQ(material, &models.Get("wheat_a").DefaultMaterial(0));

    // After a failed lookup the caller's mesh pointer must still hold what the earlier success put
    // there.
    const Engine::Mesh* untouched = mesh;
    EXPECT_FALSE(source.TryGetPlantModel("wheat_tall", mesh, material));
    EXPECT_EQ(mesh, untouched);
}

} // namespace
