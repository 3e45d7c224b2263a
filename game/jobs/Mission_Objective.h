#pragma once
// A contract's rules on its template: counts targets down, checks how a target was hit or killed, takes a stolen
// car back, alerts the contract's enemies and moves the indicator; the template's wiring calls these.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

class Mission_System;
class AI_Health;
class AIVehicle;

class Mission_Objective : public engine::Component {
public:
    static constexpr int kSniperRifle = 4;
    static constexpr int kLastGun = 10;
    // A stolen car below this health is refused.
    static constexpr float kTheftMinHealth = 50;
    static constexpr float kTheftFade = 1;
    // Slack on the sniper's least distance, metres.
    static constexpr float kSniperSlack = 1;

    engine::Event<> on_MissionComplete;
    engine::Event<> call_misc_Event;
    engine::Ref<Mission_System> missionSystem;
    int no_Of_Targets = 1;
    int targetKilled = 0;
    float min_KillDist = 0;
    std::vector<engine::Ref<AI_Health>> AI_Health_List;

    // Binds to the board and points the indicator at child 0.
    void Start() override;

    void Target_Down();
    // The hit checks return whether the rule held; a broken rule fails the contract.
    bool Sniper_Check();
    void Sniper_Target_Down();
    bool Vehicle_Hit_Check();
    void Vehicle_Hit_TargetDown();
    bool Mele_Hit_Check();
    void Mele_TargetDown();
    void Check_Theft_Car(AIVehicle* aIVehicle);
    void Alert_Others();
    void Alert_Specific_Enemies();

    void EnableWayPoint_Indicator(bool enable);
    void ChangeWayPointTarget(engine::Transform* tf);
    void Change_DestPoint(engine::Transform* tf);
    void EnableShortDescription_PopUp(bool active);
    void ChangeShortDescription(std::string desc);
    void Mission_Failed(std::string reason);
    void Call_Misc_Event();

    void reflect(engine::Reflect& r) override;

private:
    // The theft hand-over is under way: contacts during its fade start no second one.
    bool handingOver_ = false;
};
