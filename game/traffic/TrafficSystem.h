#pragma once
// The game scene's traffic manager: the lane-start table and spawn points of the road graph, and the set-up
// that builds them from the scene's ways.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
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

    int trafficLightHand = 1;  // 0 drive on the right, 1 on the left, 2 on the left with the third signal set
    int maxVehiclesWithPlayer = 50;
    int rayCastLayer = engine::Physics::DefaultRaycastLayers;  // layers the traffic cars' forward sensors see
    std::shared_ptr<WpData> wpData = std::make_shared<WpData>();
    std::vector<WpDataSpawn> wpDataSpawn;

    void Awake() override;  // becomes Instance, or removes itself if one is live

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
};
