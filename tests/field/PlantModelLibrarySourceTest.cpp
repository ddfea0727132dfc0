#include "field/PlantModelLibrarySource.h"
#include "engine/render/ModelLibrary.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(PlantModelLibrarySource, APlantIsDrawnWithItsModelsMeshAndAPerVertexLitCopyOfItsFirstSlotMaterial) {
    TestSupport::TempDir dir;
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
    // A copy of the first slot's material, lit per vertex; the same copy for every plant of the prefab.
    const Engine::Material& slot = models.Get("wheat_a").DefaultMaterial(0);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, &slot);
    EXPECT_EQ(material->Name(), slot.Name());
    EXPECT_EQ(material->Shader(), slot.Shader());
    EXPECT_EQ(material->Color(), slot.Color());
    EXPECT_EQ(material->DoubleSided, slot.DoubleSided);
    EXPECT_TRUE(material->LightPerVertex);
    EXPECT_FALSE(slot.LightPerVertex);
    const Engine::Material* again = nullptr;
    ASSERT_TRUE(source.TryGetPlantModel("wheat_a", mesh, again));
    EXPECT_EQ(again, material);

    const Engine::Mesh* untouched = mesh;
    EXPECT_FALSE(source.TryGetPlantModel("wheat_tall", mesh, material));
    EXPECT_EQ(mesh, untouched);
}

} // namespace
