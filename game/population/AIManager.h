#pragma once
// The game scene's registry (player, cameras, job systems, shared effects, global flags and tokens) and the
// pedestrian population it keeps around the player: a fill phase, then re-placement of queued NPCs.
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class VehicleCamera;
class Mission_System;
class Skidmarks;
class Taxi_System;
class Food_Delivery_System;
class Package_Delivery_System;
class Garbage_CollectionSystem;
class Waypoint_Indicator;

class AIManager : public engine::Component {
public:
    // One ground surface for the vehicles: element 0 serves any ground, element 1 ground tagged "grass".
    struct HitGround {
        std::string tag = "street";
        bool grounded = false;
        engine::ClipPtr brakeSound;
        engine::ClipPtr groundSound;
        engine::Color brakeColor = engine::Color::white();
        void reflect(engine::Reflect& r) {
            r.field("tag", tag);
            r.field("grounded", grounded);
            r.field("brakeColor", brakeColor);
        }
    };
    // A weighted aim target, copied into each gunman's aim constraints.
    struct AimSource {
        engine::Ref<engine::Transform> target;
        float weight = 1;
        void reflect(engine::Reflect& r) {
            r.field("target", target);
            r.field("weight", weight);
        }
    };

    static inline engine::Ref<AIManager> Instance;

    bool generateNPC = true;
    engine::Ref<VehicleCamera> vehicleCamera;
    engine::Ref<engine::Transform> player;
    bool playerIsDriving = false;
    bool playerIsSwimming = false;
    engine::Ref<engine::Image> vehicleHealth_Bar;
    engine::Ref<Mission_System> missionSystem;
    bool ai_once = true;
    float ai_onceTimer = 0;
    std::vector<engine::Template> NPC_Prefabs;
    int maxNPC = 15;
    float spawnRadius = 200;
    int currentNPC = 0;
    bool canAttack = true;
    float checkRadius = 20;
    int Check_ResSpawn_Layer = 0;
    int sideWalkAreaMask = 16;
    int road_AreaMask = 0;
    int road_Sidewalk_AreaMask = 0;
    bool playerOutOf_reSpawnRange = false;
    // Handles: an NPC destroyed while queued reads as none and is dropped.
    std::vector<engine::Ref<engine::Transform>> temp_NPC_List;
    float reSpawnTimer = 0.2f;
    float timer = 0;
    engine::Template bullet;
    std::vector<AimSource> aimSources;
    engine::Vector3 dirToTarget{};
    engine::Ref<engine::Transform> bigCityBound;
    float bigCityBound_dist = 0;
    bool P_In_BigCity = true;
    bool P_In_Ocean = true;
    engine::Ref<engine::Transform> smallCityBound;
    float smallCityBound_dist = 0;
    bool once = true;
    std::vector<engine::Template> Rewards;
    int rewardPoolSize = 10;
    std::deque<engine::Ref<engine::GameObject>> RewardPool;
    bool isWanted = false;
    bool testingWanted = false;
    bool isMostWanted = false;
    int bodyCount = 0;
    int star = 0;
    std::vector<engine::Ref<engine::GameObject>> starImage;
    engine::Ref<engine::GameObject> wantedStars;
    engine::Ref<engine::GameObject> MostWanted;
    float wantedTimer = 0;
    engine::Event<> Trigger_After_Wanted;
    engine::Event<> Untrigger_Wanted;
    engine::Template melePolice, shooterPolice, policeVehicle, militaryVehicle, helicopter;
    float checkNearbyPolice_Radius = 200;
    int policeLayer = 0;
    int maxPolice = 0;
    int currentPolice = 0;
    engine::Template currentPoliceType;
    int currentPoliceNavArea = 0;
    float p_timer = 0;
    float spawnPoliceRadius = 200;
    // Police cars no free road point was found for, deactivated with their officers; tried again one at a time
    // every reSpawnTimer while wanted, removed when the level ends.
    std::vector<engine::Ref<engine::Transform>> waitingPoliceCars;
    float carRetryTimer = 0;
    bool intro_On = true;
    engine::Ref<Skidmarks> skidmarks;
    engine::Ref<engine::ParticleSystem> vehicle_hitEffect, bloodEffect, ai_bloodEffect, ground_bloodEffect,
        ai_Vehicle_hitEffect;
    engine::Template Vehicle_Smoke_Effect;   // one made under each badly damaged vehicle's smoke anchor
    engine::Ref<Taxi_System> taxi_System;
    engine::Ref<Food_Delivery_System> food_Delivery_System;
    engine::Ref<Package_Delivery_System> package_Delivery_System;
    engine::Ref<Garbage_CollectionSystem> garbage_CollectionSystem;
    engine::Ref<engine::Transform> currentServiceVehicle;
    float timeToUnload_Service = 0;
    engine::Ref<Waypoint_Indicator> waypoint_Indicator;
    engine::Ref<engine::GameObject> foodDelivery_UI;
    engine::Ref<engine::Text> FoodDeliveryCount;
    int active_Service_vehicleType = 0;
    engine::Ref<engine::GameObject> Accept_Button, Start_Button, End_Button, Cancel_Button, Arrow;
    bool isVehicle_Tutorial = false;
    std::vector<HitGround> hitGround;

    // Animator parameter hashes shared by every NPC ("npc_mode" is hashed into two fields).
    int _animID_speed = 0, _animID_isHurting = 0, _animID_ID_Weapon = 0, _animID_isAiming = 0, _animID_NPC_mode = 0,
        _animID_attack = 0, _animID_shoot = 0, _animID_isGuard = 0, _animID_injured = 0, _animID_action_id = 0,
        _animID_walk_type = 0, _animID_fight_id = 0, _animID_fight_mode = 0, _animID_npc_mode = 0,
        _animID_attackR = 0, _animID_hurt_id = 0, _animID_hurt = 0;

    void Awake() override;
    // Fills the reward pool.
    void Start() override;
    void Update() override;

    // True when `probability` is at least a uniform draw from [0, 1].
    bool Probability(float probability);
    // Queues a deactivated NPC for re-placement and uncounts it; an NPC already queued is left as it is.
    void ReadyToRespawn(engine::Transform* temp_NPC);
    // Re-places the queued NPC on a free sidewalk point farther than a quarter of spawnRadius from the player.
    void ReSpawnNPC(engine::Transform* NPC);
    // Shows the pickup dropped longest ago 0.5 above `pos` and puts it at the back of the ring.
    void SpawnReward(engine::Transform* pos);
    // Counts a kill toward the wanted level: stars, the unit kind sent and the cap on units.
    void SetWanted();
    // Ends the wanted episode; the cap and the unit kind carry over into the next one.
    void Reset_Wanted();
    // One unit of `police` on a free navigation point near the player, but not within a quarter of spawnRadius.
    void CreatePolice(const engine::Template& police);
    // A police unit's collider within checkNearbyPolice_Radius of the player.
    bool CheckNearBy_Police();
    // The helicopter at five stars, east of the player at a fixed height; only while wanted.
    void Instantiate_Helicopter();
    void Invoke_New_Helicopter(float time);
    // Puts a deactivated police car back on a free road point near the player, within a bounded number of draws;
    // one that finds none waits in waitingPoliceCars.
    void ReSpawnPoliceCar(engine::Transform* police);

    // The job buttons: captions by job kind and the presses dispatched to the active kind's registered system.
    void ChangeServiceType(int _type, engine::Transform* _currentServiceVehicle);
    void Accept_Service();
    void Start_Service();
    void End_Service();
    void Cancel_Service();
    void Reset_Service();
    // The active kind's job has an offer in its wait.
    bool Service_Offer_Pending() const;
    void Disable_All_ServiceButtons();
    void TriggerMission_Complete();

    void Play_ai_BloodEffect(engine::Transform* tf);
    void Play_ai_HitEffect(engine::Transform* tf);
    void Play_Ground_BloodEffect(engine::Transform* tf);
    void PlayVehicleHit_Particle(engine::Vector3 pos);
    void PlayBloodHit_Particle(engine::Vector3 pos);

    // Whether the scene of that name is loaded; a pending load counts as loaded, a pending unload as not.
    bool Scene_Loaded(const std::string& sceneName);

    void reflect(engine::Reflect& r) override;

private:
    void CreateNPC(const engine::Template& NPC);
    void FillRewardPool();
    // A free sidewalk point near the player: the sample and the occupied test both creation paths share.
    bool FindSpawnPoint(engine::Vector3& point);
    void TokenStep(float dt);
    void FillStep(float dt);
    void ReplaceStep(float dt);
    // Which of the three zones the player is in; entering or leaving the ocean asks for that zone's scenes 3 s later.
    void Player_Pos_WithCity();
    // The delayed load steps; each does its work only if the player is still in its zone.
    void Load_BigCity();
    void Load_SmallCity();
    void Load_Ocean();
    // The police block, last in the frame step while wanted: spawning below the cap, then the cool-down.
    void PoliceStep(float dt);
    void RetryPoliceCars(float dt);
    bool PlacePoliceCar(engine::Transform* police);
    // A unit kind without a template is reported once per episode.
    bool missingPoliceLogged = false;
};
