// Loose parts and wreck pieces go once they are both far from the player and unseen by every camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/population/AIManager.h"
#include "game/vehicles/FarObjectRemover.h"

using namespace engine;

namespace {

struct FarObjectRemoverTest : ::testing::Test {
    Camera* camera = nullptr;

    void SetUp() override {
        World::reset();
        GameObject* player = GameObject::Create("Player");
        GameObject::Create("AIManager")->AddComponent<AIManager>()->player = player->transform();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    }
    void TearDown() override { World::reset(); }

    static Ref<GameObject> part_at(const Vector3& p) {
        static const auto mesh = std::make_shared<const MeshData>(MeshData::box({1, 1, 1}));
        GameObject* o = GameObject::Create("Part");
        o->transform()->set_position(p);
        auto* look = o->AddComponent<MeshRenderer>();
        look->mesh = mesh;
        auto* remover = o->AddComponent<FarObjectRemover>();
        remover->myRoot = o;
        remover->myBody = look;
        remover->enabled = false;   // as on a car: switched on once the part is loose
        return Ref<GameObject>(o);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) World::get().frame(1.0f / 60);
    }
};

TEST_F(FarObjectRemoverTest, APartGoesOnlyWhenFarAndUnseen) {
    struct Case {
        Vector3 at;
        bool kept;
    } const cases[] = {
        {{0, 0, 40}, true},      // near, in view
        {{0, 0, -40}, true},     // near, behind the camera
        {{0, 0, 400}, true},     // far, in view
        {{0, 0, -400}, false},   // far and unseen
        {{400, 0, 0}, false},    // far, off to the side
    };
    std::vector<Ref<GameObject>> parts;
    for (const Case& c : cases) parts.push_back(part_at(c.at));
    frames(1);
    for (const Ref<GameObject>& p : parts) p->GetComponent<FarObjectRemover>()->enabled = true;
    frames(3);
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(bool(parts[i]), cases[i].kept) << "part " << i;

    // The one far ahead goes once the camera turns away from it.
    camera->transform()->set_eulerAngles({0, 180, 0});
    frames(3);
    EXPECT_FALSE(parts[2]);
    EXPECT_TRUE(parts[0]);
    EXPECT_TRUE(parts[1]);
}

} // namespace
