/*
 * Assembles the game scene's HUD and the object that runs its intro. build_game_hud adds the
 * GameUI first, because the panel builders store their widgets in its fields and route the pause
 * buttons to its methods. The target indicator is wired to the minimap's world objects instead and
 * handed to the AIManager. build_intro gives Game_Intro the same canvas object as its UI and
 * computes the camera flight from where the player stands at that moment.
 */
#include "content/HudBuild.h"

#include <memory>

#include "content/HealthBuild.h"
#include "content/IntroFlight.h"
#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/anim/LegacyAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MinimapRoute.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Clamp_To_Minimap.h"
#include "game/frame/GameUI.h"
#include "game/frame/Game_Intro.h"
#include "game/frame/Waypoint_Indicator.h"
#include "game/player/ThirdPersonController.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace content {

namespace {

const Color kPanel{0.08f, 0.09f, 0.12f, 0.85f};
const Color kAccent = Color::rgba8(255, 200, 60);

// The minimap camera looks down from this height; its icons fly just under it.
constexpr float kMinimapHeight = 120;
constexpr float kMinimapRadius = 45;

// Fills GameUI's gauge fields as it goes. The gauge images have raycastTarget off, so they don't
// swallow presses meant for controls beneath them.
void build_vehicle_panel(GameUI* ui, Transform* hud) {
    GameObject* panel = GameObject::Create("Vehicle_UI", hud);
    stretch(panel);
    ui->Vehicle_UI = panel;

    Image* dial = make_image("Tachometer", panel->transform(), kPanel);
    dial->shape = ImageShape::Circle;
    dial->raycastTarget = false;
    // Spans 60 to 380 units from the right edge and from the bottom: centre 220, half size 160.
    // The nitro bar tops out at 43 (30 + 13) and the nitro button stops 390 from the right, so
    // both clear the dial.
    place(dial->gameObject(), {1, 0}, {-220, 220}, {320, 320});
    Image* needle = make_image("Needle", dial->transform(), kAccent);
    needle->shape = ImageShape::Arrow;
    needle->raycastTarget = false;
    place(needle->gameObject(), {0.5f, 0.5f}, {}, {24, 260});
    ui->tachometerNeedle = needle;
    Text* speed = make_text("SpeedText", dial->transform(), "0", 56);
    place(speed->gameObject(), {0.5f, 0.5f}, {0, -70}, {200, 70});
    ui->speedText = speed;
    Text* gear = make_text("GearText", dial->transform(), "N", 48);
    place(gear->gameObject(), {0.5f, 0.5f}, {0, 60}, {100, 70});
    ui->gearText = gear;

    Image* bar = make_image("Nitro_Bar", panel->transform(), kPanel);
    bar->raycastTarget = false;
    place(bar->gameObject(), {1, 0}, {-220, 30}, {300, 26});
    Image* fill = make_image("Fill", bar->transform(), Color::cyan());
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    stretch(fill->gameObject(), 3);
    ui->nitro_Bar = bar->gameObject();
    ui->barShiftGUI = fill;
    // The button feeds the driving controls, which bind it themselves.
    Button* nitro = menu_button("Nitro_Button", panel->transform(), "Nitro", {1, 0}, {-470, 120}, {160, 110});
    ui->nitro_Button = nitro->gameObject();
    panel->SetActive(false);
}

// The handlers are registered with `ui` as owner and run only while it lives, so they use `g`
// without a check. The panel can be destroyed on its own, hence the test of `p`.
void build_pause(GameUI* ui, Transform* hud) {
    Ref<GameUI> g = ui;
    Button* pause = menu_button("Pause", hud, "II", {1, 1}, {-60, -170}, {90, 90});
    // Created after the pause button, so its backdrop lies over that button and keeps it from
    // being pressed again while the panel is open.
    GameObject* panel = make_panel("Pause_UI", hud, Color{0, 0, 0, 0.75f});
    ui->Pause_UI = panel;
    Ref<GameObject> p = panel;
    on_click(pause, ui, [g, p] {
        if (p) p->SetActive(true);
        g->PauseGame(0);
    });

    Text* title = make_text("Title", panel->transform(), "Paused", 64, kAccent);
    place(title->gameObject(), {0.5f, 0.5f}, {0, 330}, {800, 100});
    struct Entry {
        const char* name;
        std::function<void()> fn;
    };
    // PauseGame gets 0 to pause and 1 to resume. Of these entries only Resume hides the panel
    // here; the others just call GameUI.
    const Entry entries[] = {
        {"Resume", [g, p] { g->PauseGame(1); if (p) p->SetActive(false); }},
        {"Menu", [g] { g->LoadMenu(); }},
        {"Restart", [g] { g->RestartGame(); }},
        {"Settings", [g] { g->Load_Unload_Settings(true); }},
        {"Quit", [g] { g->Quit_Game(); }},
    };
    // Rows step down by 120: 190, 70, -50, -170, -290. Buttons 100 high leave gaps of 20, and the
    // first one's top, 240, stays below the title's lower edge at 280.
    float y = 190;
    for (const Entry& e : entries) {
        Button* b = menu_button(e.name, panel->transform(), e.name, {0.5f, 0.5f}, {0, y}, {420, 100});
        // The array dies when this function returns, so the button gets its own copy of the
        // function.
        on_click(b, ui, e.fn);
        y -= 120;
    }
    panel->SetActive(false);
}

void build_indicator(Transform* hud, GameObject* player, GameObject* camera) {
    // The icon sits on the canvas itself, so its rectangle is the screen's.
    Image* icon = make_image("Waypoint", hud, kAccent);
    icon->shape = ImageShape::Circle;
    icon->raycastTarget = false;
    place(icon->gameObject(), {0, 0}, {}, {64, 64});
    Text* meter = make_text("Meter", icon->transform(), "0m", 26);
    place(meter->gameObject(), {0.5f, 0}, {0, -24}, {160, 36});

    // The minimap's world pieces: its camera looks down on the player; the marker and the route show the target.
    GameObject* minimapCam = GameObject::Create("MinimapCamera");
    Vector3 at = player->transform()->position();
    minimapCam->transform()->set_position({at.x, kMinimapHeight, at.z});
    minimapCam->transform()->set_rotation(Quaternion::Euler(90, 0, 0));
    GameObject* marker = GameObject::Create("MinimapItem_Marker");
    GameObject* routeObj = GameObject::Create("MinimapRoute");
    auto* route = routeObj->AddComponent<MinimapRoute>();
    route->origin = player->transform();

    GameObject* playerIcon = GameObject::Create("MinimapIcon", player->transform());
    // Half a unit under the camera, at 119.5, so the downward view takes it in. As the player's
    // child it moves along with the player.
    playerIcon->transform()->set_position({at.x, kMinimapHeight - 0.5f, at.z});
    auto* clamp = playerIcon->AddComponent<Clamp_To_Minimap>();
    clamp->MinimapCam = minimapCam->transform();
    clamp->MinimapSize = kMinimapRadius;

    // On an object that turns with the camera: what lies behind the camera is behind the indicator.
    GameObject* holder = GameObject::Create("Waypoint_Indicator", camera->transform());
    auto* wi = holder->AddComponent<Waypoint_Indicator>();
    wi->img = icon;
    wi->meter = meter;
    wi->offset = {0, 2, 0};
    wi->player = player->transform();
    wi->minimapRoutes = route;
    wi->minimapItem_Marker = marker->transform();
    // Switched off only once its fields are set; it stays off until something gives it a target.
    wi->Enable_WayPoint_Indicator(false);

    // The AIManager must already be in the world: without one the indicator is built but handed to
    // nobody.
    if (auto* ai = World::get().find_first<AIManager>()) ai->waypoint_Indicator = wi;
}

} // namespace

void build_game_hud(GameObject* hud, GameObject* player, GameObject* camera) {
    auto* ui = hud->AddComponent<GameUI>();
    ui->Main_UI = hud->GetComponent<Canvas>();

    GameObject* onFoot = GameObject::Create("Player_UI", hud->transform());
    stretch(onFoot);
    ui->Player_UI = onFoot;
    build_vehicle_panel(ui, hud->transform());
    build_indicator(hud->transform(), player, camera);
    build_pause(ui, hud->transform());
    build_player_health(hud, player);
    // The pop-up lines go by themselves, on real time: pause and the shop stop game time.
    for (const char* line : {"PopUp_Text/Warning", "PopUp_Text/Reward"})
        if (Transform* t = hud->transform()->Find(line)) make_popup_line(t->gameObject(), true);
    hud->SetActive(false);
}

void build_intro(GameObject* hud, GameObject* player) {
    GameObject* obj = GameObject::Create("Game_Intro");
    auto* clips = obj->AddComponent<LegacyAnimation>();
    clips->playAutomatically = false;
    auto* intro = obj->AddComponent<Game_Intro>();
    intro->tpc = player->GetComponent<ThirdPersonController>();
    // The flight lands just short of behind the player (it faces +x); the pan ends just past 90.
    intro->yaw = 80;
    intro->pitch = 10;
    intro->yaw_final = 93;
    intro->lerpSpeed = 2;
    intro->UI = hud;
    // Comes last because the flight's final key takes the yaw and pitch set above: it lands at 80
    // and 10, where the pan to 93 begins. The clip's camera is made a child of `obj`, and the clip
    // looks it up by name under the object it plays on.
    clips->clip = intro_flight_clip(obj, intro, big_city_flight(player, intro->yaw, intro->pitch));
}

} // namespace content
