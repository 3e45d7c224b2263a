#include "game/frame/Game_Intro.h"

#include "engine/anim/LegacyAnimation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/frame/SceneLoader.h"
#include "game/player/ThirdPersonController.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace {

constexpr std::string_view kBigCity1 = "Big City 1";
constexpr std::string_view kBigCity2 = "Big City 2";
constexpr std::string_view kMountain = "Mountain";

// A scene already loaded or asked for is not built a second time; then there is no operation of our own and the
// load is over once the scene is in the loaded list.
AsyncOperationPtr load_once(std::string_view name) {
    if (SceneManager::IsLoaded(name)) return nullptr;
    return SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
}

bool load_done(const AsyncOperationPtr& op, std::string_view name) {
    return op ? op->isDone : SceneManager::GetSceneByName(name).isLoaded;
}

} // namespace

void Game_Intro::Start() {
    bigCity_2 = load_once(kBigCity2);
    bigCity_1 = load_once(kBigCity1);
    ApplyCamera();
    // A single-mode load into this scene left the curtain black.
    if (SceneLoader::Instance && SceneLoader::Instance->canvasGroup) SceneLoader::Instance->canvasGroup->alpha = 0;
}

void Game_Intro::Update() {
    if (!load_done(bigCity_2, kBigCity2) || !load_done(bigCity_1, kBigCity1)) return;
    if (AIManager::Instance) AIManager::Instance->intro_On = false;

    if (!animationFinished) {
        if (auto* clips = gameObject()->GetComponent<LegacyAnimation>()) clips->Play();
        ApplyCamera();
        return;
    }

    yaw += (yaw_final - yaw) * Mathf::Clamp01(lerpSpeed * Time::deltaTime);
    ApplyCamera();
    if (yaw >= yaw_final - kDoneWithin) {
        if (UI) UI->SetActive(true);
        load_once(kMountain);
        Destroy(gameObject());
    }
}

void Game_Intro::ApplyCamera() {
    if (tpc) tpc->ChangeCamera_Angle(yaw, pitch);
}

void Game_Intro::reflect(Reflect& r) {
    r.field("yaw", yaw);
    r.field("pitch", pitch);
    r.field("yaw_final", yaw_final);
    r.field("lerpSpeed", lerpSpeed);
    r.field("UI", UI);
    r.field("animationFinished", animationFinished);
    r.property("citiesLoaded",
               [this] { return load_done(bigCity_2, kBigCity2) && load_done(bigCity_1, kBigCity1); });
}
