// The city's drawn detail: windows, doors, lamps, trees and road markings are meshes without colliders, where the
// street is, and figures share their meshes while each person is dressed apart.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/Figure.h"
#include "content/world/CityLayout.h"
#include "content/world/StreetDetail.h"
#include "content/world/WorldLayers.h"
#include "engine/anim/HumanoidSkeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

using namespace world;
using engine::MeshData;
using engine::Vector3;

namespace {

// Looks at the ground plane only and ignores height. The margin widens the box on each side: a box
// 10 wide centred on 0 with margin 0.001 takes x from -5.001 to 5.001.
bool over(const BoxPiece& b, float x, float z, float margin) {
    return std::abs(x - b.center.x) <= b.size.x * 0.5f + margin && std::abs(z - b.center.z) <= b.size.z * 0.5f + margin;
}

TEST(StreetDetail, EveryBlockAndCityHalfHasDrawnDetailWithoutColliders) {
    int details = 0, markings = 0;
    for (int s = 0; s < int(WorldScene::Count); ++s)
        for (const MeshPiece& m : layout().pieces(WorldScene(s)).meshes) {
            // Only these two kinds of piece are counted and checked; other meshes in the scenes
            // may have colliders.
            if (m.name != "Street Detail" && m.name != "Road Markings") continue;
            EXPECT_FALSE(m.collider) << m.name;
            // Colours and normals are stored per vertex, so their lists must match the positions
            // in length.
            EXPECT_EQ(m.mesh->colors.size(), m.mesh->positions.size()) << m.name;
            EXPECT_EQ(m.mesh->normals.size(), m.mesh->positions.size()) << m.name;
            EXPECT_EQ(m.layer, m.name == "Road Markings" ? kRoadLayer : kBuildingLayer);
            (m.name == "Road Markings" ? markings : details)++;
        }
    // The total runs over all the scenes, so a block whose detail was left out, or was built in
    // two scenes, would upset it.
    EXPECT_EQ(details, int(layout().blocks().size()));
    EXPECT_EQ(markings, 4);  // one for each city half
}

TEST(StreetDetail, RoadMarkingsLieJustAboveTheRoads) {
    for (int s = 0; s < int(WorldScene::Count); ++s)
        for (const MeshPiece& m : layout().pieces(WorldScene(s)).meshes) {
            if (m.name != "Road Markings") continue;
            const auto& boxes = layout().pieces(WorldScene(s)).boxes;
            // Takes a sample of the vertices, because each one is compared with the scene's boxes.
            // An odd step also avoids landing on the same corner each time where vertices come in
            // fours.
            for (size_t i = 0; i < m.mesh->positions.size(); i += 17) {
                // Mesh positions are relative to their piece, while the road boxes are in world
                // coordinates, so the piece's position is added first.
                const glm::vec3 p = m.mesh->positions[i] + glm::vec3(m.position.x, m.position.y, m.position.z);
                EXPECT_NEAR(p.y, 0.02f, 1e-4f);
                bool onRoad = false;
                for (const BoxPiece& b : boxes)
                    if (b.layer == kRoadLayer && over(b, p.x, p.z, 1e-3f)) onRoad = true;
                EXPECT_TRUE(onRoad) << p.x << " " << p.z;
            }
        }
}

TEST(StreetDetail, FacadesStayOnTheirWallsWithMoreWindowsForMoreStoreys) {
    const Rect foot{0, 15, 0, 12};
    struct Case { float height; unsigned street; };
    // The heights rise from case to case, because each facade must have more vertices than the one
    // before. The last case also has a second street side.
    const Case cases[] = {{9, detail::kWest}, {18, detail::kWest}, {30, detail::kWest | detail::kNorth}};
    size_t last = 0;
    for (const Case& c : cases) {
        MeshData m;
        detail::add_facade(m, foot, 0.15f, c.height, {0.7f, 0.6f, 0.5f, 1}, c.street, 42);
        EXPECT_GT(m.vertexCount(), last) << c.height;
        last = m.vertexCount();
        for (const glm::vec3& p : m.positions) {
            // A vertex passes when it lies within 6 cm of one of the four wall planes, which
            // leaves room for frames and sills that stand slightly proud of the wall.
            const bool onX = std::abs(p.x - foot.xmin) < 0.06f || std::abs(p.x - foot.xmax) < 0.06f;
            const bool onZ = std::abs(p.z - foot.zmin) < 0.06f || std::abs(p.z - foot.zmax) < 0.06f;
            EXPECT_TRUE(onX || onZ) << p.x << " " << p.z;
            // The facade starts at the base height of 0.15 and ends at 0.15 + height, so the
            // tallest case may reach 30.15.
            EXPECT_GE(p.y, 0.15f - 1e-4f);
            EXPECT_LE(p.y, 0.15f + c.height + 1e-4f);
        }
    }
}

TEST(StreetDetail, LampsReachOutOverTheRoad) {
    const Vector3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 d : dirs) {
        MeshData m;
        detail::add_street_lamp(m, {10, 0.15f, 20}, d);
        const engine::Bounds b = m.bounds();
        // How far the mesh extends from the post at (10, 20) toward the positive axes, and how far
        // toward the negative ones.
        const glm::vec3 reach = b.max() - glm::vec3(10, 0, 20), back = glm::vec3(10, 0, 20) - b.min();
        // Picks the side the lamp points to. For direction (-1, 0, 0) that is 10 - min.x, and the
        // side behind is max.x - 10.
        const float out = d.x > 0 ? reach.x : d.x < 0 ? back.x : d.z > 0 ? reach.z : back.z;
        const float behind = d.x > 0 ? back.x : d.x < 0 ? reach.x : d.z > 0 ? back.z : reach.z;
        EXPECT_NEAR(out, 1.55f, 0.05f);
        EXPECT_LT(behind, 0.2f);
        EXPECT_GT(b.max().y, 6.0f);
    }
}

// Counts everything below t but not t itself, so a leaf gives 0.
int descendants(engine::Transform* t) {
    int n = 0;
    for (int i = 0; i < t->childCount(); ++i) n += 1 + descendants(t->GetChild(i));
    return n;
}

TEST(FigureLooks, PeopleOfACrowdShareMeshesButNotColours) {
    // The renderers are counted over the whole world below, so nothing from an earlier test may
    // remain.
    engine::World::reset();
    std::set<const MeshData*> meshes;
    std::set<std::tuple<float, float, float>> skins;
    for (int n = 0; n < 5; ++n) {
        auto* root = engine::GameObject::Create("Person");
        const auto bones = engine::HumanoidSkeleton::Build(root->transform());
        const content::FigureLook look = content::crowd_look({0.7f, 0.2f, 0.2f, 1}, n);
        content::draw_figure(bones, look);
        skins.insert({look.skin.r, look.skin.g, look.skin.b});
        // The set holds addresses, so a mesh counts once however many figures use it; equal copies
        // would count apart.
        for (engine::Transform* b : bones) meshes.insert(b->gameObject()->GetComponent<engine::MeshRenderer>()->mesh.get());
        EXPECT_EQ(descendants(root->transform()), engine::kHumanBoneCount) << "no objects beyond the bones";
    }
    EXPECT_EQ(meshes.size(), size_t(engine::kHumanBoneCount));  // one mesh per bone, whoever wears it
    EXPECT_EQ(skins.size(), 5u);
    // Each person has one renderer more than there are bones. As no objects exist beyond the
    // bones, that one sits on an object already there.
    EXPECT_EQ(engine::World::get().find_all<engine::MeshRenderer>().size(), size_t(5 * (engine::kHumanBoneCount + 1)));
    // There is no fixture here to clean up, so the test leaves the world empty itself.
    engine::World::reset();
}

} // namespace
