#pragma once
// The taxi job: offers rides, places the waiting rider at a pickup point, seats the rider, finds a destination
// far enough away and pays the fare there. Lives on the single object of the "_Taxi System" scene, whose
// children are the taxi points.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/jobs/Job_System.h"

class Waypoint_Indicator;

class Taxi_System : public Job_System {
public:
    static constexpr const char* kSceneName = "_Taxi System";

    std::vector<engine::Template> NPCs_Rider;
    engine::Ref<engine::GameObject> current_Rider;
    engine::Ref<engine::Transform> rider_SitPoint;
    float riderStand_Distance = 2.5f;
    float minRide_Dist = 0;
    int noOfDestinations = 0;
    int noOf_BigCity_sourcePoint = 0;
    engine::Ref<Waypoint_Indicator> waypoint_Indicator;
    engine::Ref<engine::Transform> targetDestination;
    engine::Ref<engine::Transform> destination_Particles;
    bool isRidingTaxi = false;
    bool isSettingDestination = false;
    float ride_Distance = 50;
    float costPerDist = 10;

    // Registers; binds the vehicle whose entry loaded the scene and offers, unless the player moved on.
    void Start() override;
    // The destination search: one draw a frame.
    void Update() override;
    void OnDestroy() override;

    void Initialize_Ride();
    void Accept_Ride();
    void Start_Ride();
    void End_Ride();
    void Cancel_Ride();
    void Start_theRide();
    void End_theRide();
    void Reset_Ride();
    void Reward_Fare_Money();
    void Reached_Dest_Point(bool active);
    void Start_Vehicle();
    void Exit_Vehicle();
    void UnloadService() override;
    void Set_Rider_SitPoint(engine::Transform* pos);

    void reflect(engine::Reflect& r) override;

private:
    engine::Transform* point(int index) const;
    // A uniform draw in [from, to): the point's index.
    int DrawPoint(int from, int to) const;
    void DestroyRider();
};
