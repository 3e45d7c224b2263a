#pragma once
// The garbage truck's job: a pool of piles on the pile points of the player's city (this object's children, the
// big city's first), a collect bar that runs while the truck stands at a pile or, when full, at the dump yard,
// the load gauge and the pay for a dumped load.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"

class Waypoint_Indicator;

class Garbage_CollectionSystem : public engine::Component {
public:
    static constexpr const char* kPileTag = "garbage";
    static constexpr const char* kYardTag = "dest_point";
    // Collect bar fill per game second: a pile or a dump takes 2 s.
    static constexpr float kBarRate = 0.5f;
    // Child of a pile that marks it while the job runs.
    static constexpr int kMarkerChild = 3;
    // Draws `SetUp_Garbages` may spend per missing pile before it gives up.
    static constexpr int kDrawsPerPile = 10;

    float maxGarbage = 5;
    float currentGarbage = 0;
    engine::Ref<engine::Image> garbageBar;      // children 0 and 1: full-load cues
    engine::Ref<engine::Image> collectingBar;   // child 0: shown while the bar runs
    bool isFull = false;
    bool isCollectingGarbage = false;
    engine::Ref<engine::GameObject> current_Active_Garbage;
    engine::Ref<engine::GameObject> Garbage_UI;
    engine::Ref<Waypoint_Indicator> waypoint_Indicator;
    engine::Ref<engine::Transform> dumpYard;    // child 0 the big city's yard, child 1 the small city's
    float costPerGarbage = 10;
    engine::Ref<engine::ParticleSystem> collectParticle;
    int total_No_Of_Points = 0;
    int noOf_BigCity_Points = 0;
    int Max_activePoints = 0;
    int current_activePoints = 0;
    engine::Template garbagePrefab;
    int type_Of_Garbage = 3;
    std::vector<engine::Ref<engine::GameObject>> garbagePrefab_POOL;
    bool once = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void Start_Garbage_Collection();
    void ExitGarbageCollection();
    void Collect_Garbage(float amount);
    void Dump_Garbage();
    void Reward_Fare_Money();
    void Reset_Collecting_Garbage();
    void Spawn_Garbages();
    void ReSpawn_Disabled_Garbages();
    void ReSpawn_Garbages_InNew_City();
    void SetUp_Garbages();

    // The pay for a load: load times cost, truncated toward zero.
    static int Pay(float load, float costPerGarbage);
    // How many loads were emptied at a dump yard: getting out also clears isFull, a dump alone counts here.
    int dumpCount() const { return dumps_; }

    void reflect(engine::Reflect& r) override;

private:
    void SetUp();
    // A pile point of the player's city, drawn now.
    engine::Transform* DrawPoint() const;
    void ShowModel(engine::GameObject& pile, bool randomOne);
    void ShowMarkers(bool on);
    void ClearBar();
    void ClearGauge();
    void HideIndicator();
    int dumps_ = 0;
};
