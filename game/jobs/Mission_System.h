#pragma once
// The contract board and the contract state: the cool-down on the contracts button, the board's texts, the
// start of a contract, its completion with the reward and saved progress, and its failure with a retry.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/jobs/Mission_Info.h"

class Waypoint_Indicator;

class Mission_System : public engine::Component {
public:
    static constexpr const char* kSceneName = "_Missions";
    static constexpr const char* kCompletedKey = "completedMission";
    static constexpr const char* kTimerKey = "missionTimer";
    // A failed contract can be started again after this much cool-down.
    static constexpr float kRetryWait = 3;
    // How long the failed contract's object outlives the failure.
    static constexpr float kFailedObjectLife = 2;
    static constexpr float kBannerFade = 2;
    static constexpr float kHookBannerFade = 1.5f;

    engine::Ref<engine::Text> Title, Description, Hint;
    int RewardMoney = 0;
    engine::Ref<engine::Text> shortDescription;
    engine::Ref<engine::GameObject> StartMission_Button;
    engine::Ref<engine::GameObject> ShortDescription_PopUp;
    engine::Ref<engine::CanvasGroup> MissionCompleted_PopUp;
    engine::Ref<engine::Text> rewardMoney_Text;
    engine::Ref<engine::CanvasGroup> Mission_Failed_PopUp;
    engine::Ref<engine::Text> failed_Reason_Text;
    engine::Ref<Waypoint_Indicator> waypoint_Indicator;
    std::vector<Mission_Info> mission_Info_List;
    engine::Ref<engine::Transform> activeMission_Object;
    float Mission_Interval = 60;
    engine::Ref<engine::Image> mission_Button_Img;
    float missionTimer = 0;
    bool missionStarted = false;
    int test_Mission = -1;
    int activeMission_no = 0;

    // Loads the progress and the stored cool-down and shows the board.
    void Start() override;
    // The test key and the cool-down.
    void Update() override;
    void OnDestroy() override { Save_Timer(); }
    // Our engine sends only the quit callback at exit, so the cool-down is stored there as well.
    void OnApplicationQuit() override { Save_Timer(); }
    void OnApplicationPause(bool paused) override {
        if (paused) Save_Timer();
    }
    void OnApplicationFocus(bool focused) override {
        if (!focused) Save_Timer();
    }

    void Initiate_Contract();
    void Start_Mission();
    void SetUp_CurrentMission(engine::Transform* activeMissionObject);
    void Mission_Completed();
    void Mission_Failed(std::string failedReason);
    void FadeInOut_Text(engine::CanvasGroup* group);

    void reflect(engine::Reflect& r) override;

private:
    // The contracts button: the parent of the fill image.
    void Set_Button_Interactable(bool on);
    void Save_Timer();
    void Banner(engine::CanvasGroup* group, float duration);
};
