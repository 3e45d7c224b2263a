/*
 * Connects the game's content to the engine. install gives the App its callbacks, extra command
 * options and presenter factory, then binds the desktop keys and adds a console root.
 * register_scenes, run through one of those callbacks, pairs each scene index with a name and a
 * builder.
 */
#include "content/Content.h"

#include "content/Contracts.h"
#include "content/DeliveryJobs.h"
#include "content/DesktopKeys.h"
#include "content/KeptObjects.h"
#include "content/SceneIndices.h"
#include "content/Scenes.h"
#include "content/TaxiJob.h"
#include "content/world/WorldScenes.h"
#include "engine/app/App.h"
#include "engine/app/Console.h"
#include "engine/core/SceneManager.h"
#include "engine/render/WindowPresenter.h"
#include "game/frame/SceneLoader.h"
#include "game/jobs/Food_Delivery_System.h"
#include "game/jobs/Mission_System.h"
#include "game/jobs/Package_Delivery_System.h"
#include "game/jobs/Taxi_System.h"

namespace content {

// The job scenes take their names from the job systems' own kSceneName, so the registered name
// cannot drift from the one the system holds.
void register_scenes() {
    using engine::SceneManager;
    SceneManager::Register(kHomeScene, "Home", build_home_scene);
    SceneManager::Register(kShopScene, "Shop", build_shop_scene);
    SceneManager::Register(kShopVehiclesScene, "Shop Vehicles", build_shop_vehicles_scene);
    SceneManager::Register(kSettingsScene, "Settings", build_settings_scene);
    SceneManager::Register(kGameScene, "Game", build_game_scene);
    SceneManager::Register(kTaxiSystemScene, Taxi_System::kSceneName, build_taxi_system_scene);
    SceneManager::Register(kFoodDeliveryScene, Food_Delivery_System::kSceneName, build_food_delivery_scene);
    SceneManager::Register(kPackageDeliveryScene, Package_Delivery_System::kSceneName, build_package_delivery_scene);
    SceneManager::Register(kMissionsScene, Mission_System::kSceneName, build_missions_scene);
    world::register_scenes();
}

void install(engine::App& app) {
    // Only stored here: scenes are registered, and kept objects built, when the app calls these.
    app.registerContent = [] { register_scenes(); };
    app.prepareStartScene = [] { build_kept_objects(); };
    app.gameOptions.emplace_back("version-url", "address of the published version text (the update check)");
    app.gameOptions.emplace_back("controls", "driving controls: simple (keyboard, the default) or touch (on-screen)");
    app.makePresenter = [](const engine::AppOptions& o) -> std::unique_ptr<engine::Presenter> {
        engine::WindowPresenter::Options w;
        // A scripted run turns vsync off, so it is not held to the display's refresh rate.
        w.vsync = o.script.empty();
        w.printFps = o.printFps;
        return engine::WindowPresenter::Open(w);
    };
    bind_desktop_keys();
    // The loader is looked up on each call instead of being captured, so the root gives null while
    // no SceneLoader exists.
    engine::Console::get().add_root("Curtain", []() -> engine::Component* {
        return SceneLoader::Instance ? SceneLoader::Instance->canvasGroup.get() : nullptr;
    });
}

} // namespace content
