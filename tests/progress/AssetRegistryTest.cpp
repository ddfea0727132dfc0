/*
 * Checks that an AssetLookup numbers the registry's items by list position and makes them findable
 * by id and by number for as long as it lives. Lookups through AssetLookupExt also match on type,
 * so asking for the wrong kind gives null just as an unknown id does.
 */
#include "ProgressFixture.h"

#include "progress/AssetLookup.h"
#include "progress/AssetLookupExt.h"
#include "progress/PlantData.h"

using namespace Progress;

namespace {
// Another identified asset kind, to check typed lookups.
class OtherAsset : public IdentifiedAsset {
public:
    using IdentifiedAsset::IdentifiedAsset;
};
} // namespace

class AssetRegistryTest : public ProgressTests::ProgressFixture {};

TEST_F(AssetRegistryTest, ResourceIdsAreListIndicesAndLaterDuplicatesWinById) {
    PlantData wheat("wheat"), corn("corn"), wheat2("wheat");
    OtherAsset other("other");
    AllAssetsRegistry registry;
    registry.Items = {&wheat, &corn, &other, &wheat2};
    {
        AssetLookup lookup(registry);
        EXPECT_EQ(wheat.ResourceId(), 0);
        EXPECT_EQ(corn.ResourceId(), 1);
        EXPECT_EQ(wheat2.ResourceId(), 3);
        EXPECT_EQ(registry.GetItem("wheat"), &wheat2);

        struct Case {
            int resourceId;
            const PlantData* expected;
        };
        // Number 2 belongs to the OtherAsset, so it is refused as a PlantData, while 4 and -1 lie
        // outside the list. The first wheat, hidden by id, is still reached by its number 0.
        for (const Case& c : {Case{0, &wheat}, Case{1, &corn}, Case{2, nullptr}, Case{3, &wheat2},
                              Case{4, nullptr}, Case{-1, nullptr}}) {
            PlantData* found = nullptr;
            EXPECT_EQ(AssetLookupExt::TryGetAsset(c.resourceId, found), c.expected != nullptr)
                << c.resourceId;
            EXPECT_EQ(found, c.expected) << c.resourceId;
        }
        EXPECT_EQ(AssetLookupExt::GetAsset<OtherAsset>("other"), &other);
        EXPECT_EQ(AssetLookupExt::GetAsset<PlantData>("other"), nullptr);
        EXPECT_EQ(AssetLookupExt::GetAsset<PlantData>("nothing"), nullptr);
    }
    EXPECT_EQ(AssetLookupExt::Instance(), nullptr);
    EXPECT_EQ(AssetLookupExt::GetAsset<PlantData>(0), nullptr);
}
