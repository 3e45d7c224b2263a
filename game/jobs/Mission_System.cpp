/*
 * Runs one contract at a time from the shared state in activeMission_no, missionStarted and
 * missionTimer. Initiate_Contract fills the board from the list entry at that number,
 * Start_Mission has the contract's object made or its scene loaded, and SetUp_CurrentMission takes
 * the object and aims the indicator. Mission_Completed and Mission_Failed act only while
 * missionStarted is set, so a repeated report pays or fails nothing twice. Both set the timer
 * back, and Update fills it again until the contracts button can be pressed.
 */
#include "game/jobs/Mission_System.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Button.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SceneLoader.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/jobs/MissionManager.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

void show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

bool visible(const Ref<GameObject>& o) { return o && o->activeSelf(); }

void set_text(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void Mission_System::Start() {
    int completed = 0;
    // The save holds the last completed number, not the next one: a stored 4 opens contract 5.
    // With no save, activeMission_no keeps the value of its field.
    if (SaveFile::Load(kCompletedKey, completed)) activeMission_no = completed + 1;
    Initiate_Contract();
    // A negative test_Mission means no test. 0 is a real index, so the comparison must include it.
    if (test_Mission >= 0) {
        activeMission_no = test_Mission;
        Initiate_Contract();
    }
    // With nothing stored the default is a full interval, so a new player finds the button ready
    // at once.
    missionTimer = Prefs::GetFloat(kTimerKey, Mission_Interval);
    // The button starts as the stored cool-down has it; the frame step takes over from here.
    const bool ready = missionTimer >= Mission_Interval;
    // A stored 45 of 60 gives a fill of 0.75. Testing the interval for zero or less keeps the
    // division from running on it.
    if (mission_Button_Img) mission_Button_Img->fillAmount = ready || Mission_Interval <= 0 ? 1 : missionTimer / Mission_Interval;
    Set_Button_Interactable(ready);
}

void Mission_System::Update() {
    if (Input::GetKeyDown("I") && test_Mission >= 0) {
        activeMission_no = test_Mission;
        Initiate_Contract();
    }
    const AIManager* ai = AIManager::Instance.get();
    // The cool-down stands still while the player is wanted and goes on from the same value
    // afterwards.
    if (missionTimer >= Mission_Interval || (ai && ai->isWanted)) return;
    missionTimer += Time::deltaTime;
    if (mission_Button_Img) mission_Button_Img->fillAmount = missionTimer / Mission_Interval;
    if (missionTimer >= Mission_Interval) {
        // The last step usually overshoots, for example 59.99 plus 0.02, so the timer and the fill
        // are set to their exact ends.
        missionTimer = Mission_Interval;
        if (mission_Button_Img) mission_Button_Img->fillAmount = 1;
        Set_Button_Interactable(true);
    }
}

void Mission_System::Initiate_Contract() {
    // The sign is tested before the cast, as -1 would turn into a huge size_t. Completing the last
    // contract leaves the number equal to the list size, which leads to the empty board below.
    if (activeMission_no >= 0 && size_t(activeMission_no) < mission_Info_List.size()) {
        const Mission_Info& m = mission_Info_List[size_t(activeMission_no)];
        set_text(Title, m.title);
        set_text(Description, m.description);
        set_text(Hint, m.hint);
        // The reward is copied here and paid from this field later, so Mission_Completed must pay
        // before it calls this method again.
        RewardMoney = m.reward_money;
        show(StartMission_Button, true);
        show(ShortDescription_PopUp, false);
        set_text(shortDescription, m.shortDescription);
        return;
    }
    show(StartMission_Button, false);
    show(ShortDescription_PopUp, false);
    set_text(Description, "No missions available right now");
    set_text(Hint, "Coming Soon!!");
}

void Mission_System::Start_Mission() {
    if (missionStarted) return;
    if (AIManager* ai = AIManager::Instance.get()) {
        // A job offer still in its wait shows no button yet, but would show Accept during the contract.
        const bool indicatorOn = waypoint_Indicator && waypoint_Indicator->enabled;
        // One sign of a service job is enough to reset it before the contract takes over the
        // indicator.
        if (indicatorOn || visible(ai->Accept_Button) || visible(ai->Cancel_Button) || ai->Service_Offer_Pending())
            ai->Reset_Service();
    }
    missionStarted = true;
    show(StartMission_Button, false);
    show(ShortDescription_PopUp, true);
    // With a manager present the object is made directly. Otherwise the contracts scene is loaded
    // beside the running one, and the loaded test avoids a second copy.
    if (MissionManager::Instance) {
        MissionManager::Instance->InstantiateMission_Object();
    } else if (!SceneManager::IsLoaded(kSceneName)) {
        SceneManager::LoadSceneAsync(kSceneName, LoadSceneMode::Additive);
    }
}

void Mission_System::SetUp_CurrentMission(Transform* activeMissionObject) {
    activeMission_Object = activeMissionObject;
    if (!waypoint_Indicator || !activeMissionObject) return;
    // Child 0 is the first place to go. An object without children leaves the indicator on its
    // earlier target but still switches it on.
    if (activeMissionObject->childCount() > 0) waypoint_Indicator->ChangeTarget(activeMissionObject->GetChild(0));
    waypoint_Indicator->Enable_WayPoint_Indicator(true);
}

void Mission_System::Mission_Completed() {
    if (!missionStarted) return;
    set_text(rewardMoney_Text, std::to_string(RewardMoney));
    if (Player_Stats::Instance) Player_Stats::Instance->Reward_Money(RewardMoney);
    Banner(MissionCompleted_PopUp.get(), kBannerFade);
    // Saved before the increment to match Start: completing 2 stores 2, and the next run opens 3.
    SaveFile::Save(kCompletedKey, activeMission_no);
    ++activeMission_no;
    if (waypoint_Indicator) waypoint_Indicator->Enable_WayPoint_Indicator(false);
    missionTimer = 0;
    Set_Button_Interactable(false);
    missionStarted = false;
    // Comes last because it replaces RewardMoney with the next contract's and shows that contract
    // on the board.
    Initiate_Contract();
}

// activeMission_no stays as it is, so the same contract is offered again and nothing is saved.
void Mission_System::Mission_Failed(std::string failedReason) {
    if (!missionStarted) return;
    if (waypoint_Indicator) waypoint_Indicator->Enable_WayPoint_Indicator(false);
    set_text(failed_Reason_Text, failedReason);
    Banner(Mission_Failed_PopUp.get(), kBannerFade);
    if (activeMission_Object) Destroy(activeMission_Object->gameObject(), kFailedObjectLife);
    // With an interval of 60 the timer restarts at 57, so Update needs three more seconds outside
    // a wanted state to free the button.
    missionTimer = Mission_Interval - kRetryWait;
    Set_Button_Interactable(false);
    missionStarted = false;
    // The board still holds this contract's texts, so showing the start button again is enough for
    // a retry.
    show(StartMission_Button, true);
    show(ShortDescription_PopUp, false);
}

void Mission_System::FadeInOut_Text(CanvasGroup* group) { Banner(group, kHookBannerFade); }

void Mission_System::Banner(CanvasGroup* group, float duration) {
    // Without a loader or a group no banner plays, and the completion or failure carries on
    // regardless.
    if (SceneLoader* loader = SceneLoader::Instance.get(); loader && group)
        start_sequence(loader->Fade_InOut_Text(group, duration));
}

void Mission_System::Set_Button_Interactable(bool on) {
    if (!mission_Button_Img) return;
    Transform* parent = mission_Button_Img->transform()->parent();
    // A missing parent or Button component just leaves the state unchanged.
    if (Button* b = parent ? parent->gameObject()->GetComponent<Button>() : nullptr) b->interactable = on;
}

void Mission_System::Save_Timer() {
    // A board that never started has no cool-down of its own to store.
    if (started()) Prefs::SetFloat(kTimerKey, missionTimer);
}

void Mission_System::reflect(Reflect& r) {
    r.field("Title", Title);
    r.field("Description", Description);
    r.field("Hint", Hint);
    r.field("RewardMoney", RewardMoney);
    r.field("shortDescription", shortDescription);
    r.field("StartMission_Button", StartMission_Button);
    r.field("ShortDescription_PopUp", ShortDescription_PopUp);
    r.field("MissionCompleted_PopUp", MissionCompleted_PopUp);
    r.field("rewardMoney_Text", rewardMoney_Text);
    r.field("Mission_Failed_PopUp", Mission_Failed_PopUp);
    r.field("failed_Reason_Text", failed_Reason_Text);
    r.field("mission_Info_List", mission_Info_List);
    r.field("activeMission_Object", activeMission_Object);
    r.field("Mission_Interval", Mission_Interval);
    r.field("mission_Button_Img", mission_Button_Img);
    r.field("missionTimer", missionTimer);
    r.field("missionStarted", missionStarted);
    r.field("test_Mission", test_Mission);
    r.field("activeMission_no", activeMission_no);
    r.method("Initiate_Contract", &Mission_System::Initiate_Contract);
    r.method("Start_Mission", &Mission_System::Start_Mission);
    r.method("Mission_Completed", &Mission_System::Mission_Completed);
    r.method("Mission_Failed", &Mission_System::Mission_Failed);
    r.method("SetUp_CurrentMission", &Mission_System::SetUp_CurrentMission);
    r.method("FadeInOut_Text", &Mission_System::FadeInOut_Text);
}
