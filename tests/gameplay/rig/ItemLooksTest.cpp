// The items as the player reads them: each glows in the colour its part has on the character, the
// five part colours stay apart, a left or right item shows its part on its own side, and `All`
// carries every part's colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/gameplay/rig/RigFixture.h"

namespace rigtest {
namespace {

using engine::Rgba;

// Loads the player and the collectable templates and compares the material colours and mesh
// positions they really carry. The skins under the player's physical bones give each part its
// reference colour, and the glowing meshes of the item with the same name must match it. Colours
// are compared for equality as hex text and for being distinct by their distance in RGB. The
// references gathered in the loop over the parts are then used for the pairwise check and for the
// All item, so that loop has to come first.
float Distance(const Rgba& a, const Rgba& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Each channel is rounded to 8 bits, so 0.5 becomes 127.5, then 128, written as 80. Colours closer
// than one such step can compare equal, which keeps tiny float differences from failing a test.
// Channels are expected within 0 to 1, since the buffer holds just the hash sign, six digits and
// the terminator.
std::string Hex(const Rgba& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)));
    return text;
}

// The part name is also the file name of its item under collectables/, so renaming one means
// renaming the other.
struct PartLook {
    const char* part;
    std::vector<const char*> bones;  // under Physical/, each with a Skin
    int side;                        // -1 left, 0 middle, 1 right (the character's own x)
};

class ItemLooksTest : public RigTest {
protected:
    // Gives null when the template doesn't load, so callers must assert on the result before using
    // it.
    SceneObject* Place(const std::string& path) {
        auto source = engine->Content().Load<engine::Template>(path);
        return source ? engine->Instantiate(*source) : nullptr;
    }
    // The item's glowing meshes: the part it feeds.
    static std::vector<engine::MeshRenderer*> Glowing(SceneObject& item) {
        std::vector<engine::MeshRenderer*> glowing;
        for (auto* renderer : item.GetComponentsInChildren<engine::MeshRenderer>())
            if (renderer->material.emissive) glowing.push_back(renderer);
        return glowing;
    }

    const std::vector<PartLook> parts{{"Core", {"Hips", "Spine"}, 0},
                                      {"LeftArm", {"UpperArmL", "LowerArmL"}, -1},
                                      {"RightArm", {"UpperArmR", "LowerArmR"}, 1},
                                      {"LeftLeg", {"UpperLegL", "LowerLegL"}, -1},
                                      {"RightLeg", {"UpperLegR", "LowerLegR"}, 1}};
};

TEST_F(ItemLooksTest, EachItemShowsItsPartOnItsSideInTheColourThePartHasOnTheCharacter) {
    SceneObject* player = Place("player/Player.json");
    ASSERT_TRUE(player);
    std::map<std::string, Rgba> partColour;
    for (const PartLook& look : parts) {
        SCOPED_TRACE(look.part);
        for (const char* bone : look.bones) {
            SceneObject* skin = player->FindChild(std::string("Physical/") + bone + "/Skin");
            ASSERT_TRUE(skin) << bone;
            const Rgba colour = skin->GetComponent<engine::SkinnedMeshRenderer>()->material.colour;
            // The first bone sets the part's reference and later bones are held against it:
            // LowerArmL, for example, must match UpperArmL.
            if (!partColour.count(look.part)) partColour[look.part] = colour;
            EXPECT_EQ(Hex(colour), Hex(partColour[look.part])) << bone << " differs from the rest of its part";
        }

        SceneObject* item = Place(std::string("collectables/") + look.part + ".json");
        ASSERT_TRUE(item);
        const auto glowing = Glowing(*item);
        // Also guards the average below, which divides by the number of glowing meshes.
        ASSERT_FALSE(glowing.empty());
        float sideX = 0;
        for (auto* renderer : glowing) {
            EXPECT_EQ(Hex(renderer->material.colour), Hex(partColour[look.part])) << renderer->Name();
            sideX += renderer->GetTransform()->Position().x - item->GetTransform()->Position().x;
        }
        sideX /= static_cast<float>(glowing.size());
        // Multiplying by the side turns left and right into one check: an average of -0.2 on a
        // left item gives -0.2 * -1 = 0.2, which passes, while +0.2 would give -0.2 and fail.
        if (look.side == 0) EXPECT_NEAR(sideX, 0, 0.02f);
        else EXPECT_GT(sideX * static_cast<float>(look.side), 0.1f) << "the part sits on its own side";
    }

    // The inner loop starts after the outer one, so each pair is compared once: five parts make
    // ten pairs.
    for (auto a = partColour.begin(); a != partColour.end(); ++a)
        for (auto b = std::next(a); b != partColour.end(); ++b)
            EXPECT_GT(Distance(a->second, b->second), 0.3f) << a->first << " and " << b->first << " look alike";

    SceneObject* all = Place("collectables/All.json");
    ASSERT_TRUE(all);
    std::vector<std::string> allColours;
    for (auto* renderer : Glowing(*all)) allColours.push_back(Hex(renderer->material.colour));
    // Every part's colour must be among those of All; further glowing colours on it would not fail
    // the test.
    for (const auto& [part, colour] : partColour)
        EXPECT_NE(std::find(allColours.begin(), allColours.end(), Hex(colour)), allColours.end())
            << "All shows no " << part;
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace rigtest
