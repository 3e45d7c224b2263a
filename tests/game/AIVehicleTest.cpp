// Vehicle health: damage down to the blast, nothing taken once destroyed, one blast per enable, and the blast's
// own effect only when no projectile already showed one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/vehicles/AIVehicle.h"

using namespace engine;

namespace {

// Exercises a single vehicle in an otherwise empty world, both through damage and through direct
// blasts. The explosion template is replaced by one whose builder counts its runs, so the number
// of effects shown can be checked. The once flag marks a spent blast until the vehicle is enabled
// again.
struct AIVehicleTest : ::testing::Test {
    AIVehicle* car = nullptr;
    int explosions = 0;

    void SetUp() override {
        World::reset();
        car = GameObject::Create("Car")->AddComponent<AIVehicle>();
        car->Explosion = Template{"Explosion", [this](GameObject&) { ++explosions; }};
        World::get().frame(1.f / 60);
    }
    void TearDown() override { World::reset(); }
};

TEST_F(AIVehicleTest, HealthStartsFullAndFallsToTheBlast) {
    EXPECT_EQ(car->currentHealth, 100.f);
    struct Step { float amount; float health; bool blown; };
    car->vehicleStatus = VehicleStatus::AI;
    // Health runs 100, 70, 70, 1, 0. The hit of 69 leaves exactly 1 and no blast, the next point
    // sets it off, and the last 50 neither lowers health below 0 nor blasts again.
    const Step steps[] = {{30, 70, false}, {0, 70, false}, {69, 1, false}, {1, 0, true}, {50, 0, true}};
    for (const Step& s : steps) {
        car->ReduceVehicle_Health(s.amount, false, false);
        EXPECT_EQ(car->currentHealth, s.health) << s.amount;
        EXPECT_EQ(car->once, s.blown) << s.amount;
    }
    EXPECT_EQ(explosions, 1);
}

TEST_F(AIVehicleTest, OneBlastPerEnableAndAProjectileBlastShowsNoSecondEffect) {
    car->VehicleBlast(false, true);
    car->VehicleBlast(false, false);
    EXPECT_EQ(explosions, 0) << "the projectile showed the effect; the second blast is refused";
    // Going through disable and enable clears the flag, so the next blast is accepted and shows
    // its own effect.
    car->enabled = false;
    car->enabled = true;
    EXPECT_FALSE(car->once);
    car->VehicleBlast(false, false);
    EXPECT_EQ(explosions, 1);
}

} // namespace
