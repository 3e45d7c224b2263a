#include "content/KeptObjects.h"

#include "content/UiBuild.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ads/AdKitInitializer.h"
#include "game/frame/SceneLoader.h"
#include "game/shop/Clipcast_Ads.h"

using namespace engine;

namespace content {

void build_kept_objects() {
    World& w = World::get();
    w.begin_build();
    GameObject* root = GameObject::Create("SceneLoader");
    auto* loader = root->AddComponent<SceneLoader>();
    GameObject* curtain = make_canvas("Curtain", 1000, root->transform());
    auto* group = curtain->AddComponent<CanvasGroup>();
    group->alpha = 1;   // starts black: the home scene fades it out
    make_image("Black", curtain->transform(), Color::black());
    loader->canvasGroup = group;

    // The ad service lives across loads too; its initializer is the kit the player's stats ask for interstitials.
    GameObject* ads = GameObject::Create("Clipcast Ads");
    ads->AddComponent<AdKitInitializer>();
    ads->AddComponent<Clipcast_Ads>()->rewardedId = "sim-rewarded";
    w.end_build();
}

} // namespace content
