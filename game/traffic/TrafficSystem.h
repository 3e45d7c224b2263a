#pragma once
// The game scene's traffic manager: the lane-start table and spawn points of the road graph, the set-up that
// builds them from the scene's ways, and the spawn pass that keeps the streets around the player filled.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

class WaypointsContainer;

class TrafficSystem : public engine::Component {
public:
    // The lane-start table: two entries per way (2i its side-0 lane entry, 2i+1 its side-1 lane entry),
    // shared by the traffic manager and every way.
    struct WpData {
        std::vector<bool> tsActive;
        std::vector<engine::Vector3> tf01;
        std::vector<engine::Ref<WaypointsContainer>> tsParent;
        std::vector<bool> tsOneway;
        std::vector<bool> tsOnewayDoubleLine;
        std::vector<int> tsSide;

        size_t size() const { return tsActive.size(); }
        void resize(size_t n);
        // The bool arrays are left out: a bit array has no element to hand out by reference.
        void reflect(engine::Reflect& r);
    };

    // One place a car can be put on the road: halfway along a lane segment.
    struct WpDataSpawn {
        engine::Vector3 position;
        engine::Quaternion rotation = engine::Quaternion::identity();
        float locateZ = 0;
        int side = 0;
        int node = 0;
        engine::Ref<WaypointsContainer> wayScript;
        void reflect(engine::Reflect& r);
    };

    static inline engine::Ref<TrafficSystem> Instance;

    static constexpr float kPassInterval = 5;
    static constexpr float kMinSpawnDistance = 80;  // nearer than this the player would see the car appear
    static constexpr int kOrderDraws = 19;          // a draw of 1..19: below 10 the points go last to first

    engine::Ref<engine::Transform> player;
    int trafficLightHand = 1;  // 0 drive on the right, 1 on the left, 2 on the left with the third signal set
    std::vector<engine::Template> Traffic_Cars;            // what new cars are made from
    std::deque<engine::Ref<engine::GameObject>> Temp_Traffic_Cars;  // the pool, first in first out
    int nVehicles = 0;  // traffic cars on the road
    int maxVehiclesWithPlayer = 50;
    float around = 150;  // farthest spawn distance from the player; also each car's despawn distance
    engine::Ref<engine::GameObject> CarContainer;
    int rayCastLayer = engine::Physics::DefaultRaycastLayers;  // layers the traffic cars' forward sensors see
    std::shared_ptr<WpData> wpData = std::make_shared<WpData>();
    std::vector<WpDataSpawn> wpDataSpawn;

    void Awake() override;  // becomes Instance, or removes itself if one is live
    void Start() override;

    void LoadTraffic_Cars();  // the spawn pass
    // Whether the player could see the target point over a line 4 m up or, failing that, 1 m up.
    static bool InTheFieldOfVision(engine::Vector3 source, engine::Vector3 target);

    // Set-up: builds the graph, applies the traffic hand and lays the spawn points; results stay in the scene.
    void SetUp_TrafficSystem();
    void Initialize_TrafficSystem(int right_Hand);
    void DestroyEmpty_WayPoints();
    void UpdateAllWayPoints();
    void GetWpData();
    void DeffineDirection(int hand_Right);
    void PlaceSpawnPoint(WaypointsContainer& f, int side, int node, float locate);

    void reflect(engine::Reflect& r) override;

private:
    static std::vector<WaypointsContainer*> ways();
    // Places one car at the spawn point; false when there is none to take.
    bool Place(const WpDataSpawn& p);
};
