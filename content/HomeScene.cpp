/*
 * Builds the main menu: money display, timed reward, play, shop and settings buttons, links, a tip
 * banner, a log viewer, an update notice and a privacy consent screen. build_home_scene makes the
 * canvas and the Home_Menu first, then each helper adds its part under that canvas and stores what
 * the menu must change later in Home_Menu's fields. Clicks travel the other way, through on_click
 * handlers that hold a Ref to the menu. The update notice stands apart, with its own UpdateCheck
 * object. The log, update and consent screens are created hidden.
 */
#include "content/Scenes.h"

#include <string>

#include "content/KeptObjects.h"
#include "content/MenuLayout.h"
#include "content/SceneIndices.h"
#include "content/UiBuild.h"
#include "engine/app/App.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/Button_Disable_Timer.h"
#include "game/frame/Home_Menu.h"
#include "game/frame/UpdateCheck.h"
#include "game/frame/Zoom_InOut_Object.h"

namespace game {
// Declared by hand here, so it has to be kept in step with its definition.
const char* version();
}

using namespace engine;

namespace content {

namespace {

// Used when the version-url option is not given; see build_update_screen.
constexpr const char* kDefaultVersionUrl = "https://citygame.example.com/version.txt";
constexpr const char* kStoreUrl = "https://citygame.example.com/download";
constexpr const char* kMoreGamesUrl = "https://citygame.example.com/games";
constexpr const char* kPrivacyUrl = "https://citygame.example.com/privacy";
constexpr int kDefaultMoney = 10000;

const Color kPanel{0.08f, 0.09f, 0.14f, 0.96f};
const Color kAccent{0.95f, 0.65f, 0.1f, 1};

// The currency sign is a text of its own and the menu gets the amount alone, so it can write a
// bare number.
void build_money(Home_Menu* menu, Transform* canvas) {
    Image* box = make_image("Money", canvas, kPanel);
    box->shape = ImageShape::RoundedRectangle;
    place(box->gameObject(), {1, 1}, {-220, -70}, {380, 90});
    Text* coin = make_text("Coin", box->transform(), "$", 44, kAccent);
    place(coin->gameObject(), {0, 0.5f}, {45, 0}, {60, 80});
    Text* money = make_text("MoneyText", box->transform(), "0", 40);
    money->alignment = TextAnchor::MiddleRight;
    place(money->gameObject(), {1, 0.5f}, {-150, 0}, {260, 80});
    menu->moneyText = money;
}

void build_reward(Home_Menu* menu, Transform* canvas) {
    Button* reward = menu_button("Reward", canvas, "Free Cash", {1, 1}, {-220, -190}, {380, 110});
    reward->gameObject()->GetComponentInChildren<Text>()->color = kAccent;
    auto* group = reward->gameObject()->AddComponent<CanvasGroup>();
    Image* fill = make_image("Fill", reward->transform(), Color{1, 1, 1, 0.18f});
    fill->fillMethod = Image::FillMethod::Horizontal;
    // The strip covers the button, so it must let presses through to it.
    fill->raycastTarget = false;
    stretch(fill->gameObject(), 6);
    // Moved in front of the label in the child order, since it was created after it; the strip is
    // then the backdrop and the label follows it.
    fill->transform()->SetSiblingIndex(0);
    auto* timer = reward->gameObject()->AddComponent<Button_Disable_Timer>();
    timer->Button_Img = fill;
    timer->canvasGroup = group;
    timer->button = reward;
    // Starts switched off, which leaves the button usable from the beginning. The menu keeps the
    // timer in button_Disable_Timer.
    timer->enabled = false;
    menu->button_Disable_Timer = timer;
    Ref<Home_Menu> m = menu;
    on_click(reward, menu, [m] { m->Give_Reward_Money(); });
}

void build_buttons(Home_Menu* menu, Transform* canvas) {
    Ref<Home_Menu> m = menu;
    Button* play = menu_button("Play", canvas, "Play", {0.5f, 0.5f}, {0, 40}, {520, 150});
    play->GetComponent<Image>()->color = kAccent;
    play->gameObject()->GetComponentInChildren<Text>()->fontSize = 56;
    play->gameObject()->GetComponentInChildren<Text>()->color = Color::black();
    play->gameObject()->AddComponent<Zoom_InOut_Object>()->multiplier = 0.05f;
    // The click call comes first, before the scene change is asked for.
    on_click(play, menu, [m] { m->PlayButtonClick_1(); m->LoadGameScene(kGameScene); });

    Button* shop = menu_button("Shop", canvas, "Shop", {0.5f, 0.5f}, {-140, -120}, {250, 100});
    // The same call serves opening and closing; true asks for loading. Settings works the same
    // way.
    on_click(shop, menu, [m] { m->PlayButtonClick_1(); m->Load_Unload_Shop(true); });
    Button* settings = menu_button("Settings", canvas, "Settings", {0.5f, 0.5f}, {140, -120}, {250, 100});
    on_click(settings, menu, [m] { m->PlayButtonClick_1(); m->Load_Unload_Settings(true); });

    // Lays out the three link buttons from one table: centres 300 apart and 260 wide, leaving gaps
    // of 40.
    struct Link { const char* name; const char* label; const char* url; float x; };
    for (Link l : {Link{"RateUs", "Rate Us", kStoreUrl, -300}, Link{"MoreGames", "More Games", kMoreGamesUrl, 0},
                   Link{"Privacy", "Privacy", kPrivacyUrl, 300}}) {
        Button* b = menu_button(l.name, canvas, l.label, {0.5f, 0}, {l.x, 80}, {260, 80});
        // The handler outlives the loop variable, so it captures its own copy of the address.
        std::string url = l.url;
        on_click(b, menu, [m, url] { m->PlayButtonClick_1(); m->Open_URL(url); });
    }
    Button* quit = menu_button("Quit", canvas, "Quit", {0, 1}, {130, -70}, {200, 80});
    on_click(quit, menu, [m] { m->Exit(); });
}

void build_banner(Home_Menu* menu, Transform* canvas) {
    Image* banner = make_image("Banner", canvas, kPanel);
    banner->shape = ImageShape::RoundedRectangle;
    banner->raycastTarget = false;
    place(banner->gameObject(), {0.5f, 1}, {0, -250}, {900, 90});
    auto* group = banner->gameObject()->AddComponent<CanvasGroup>();
    // Invisible by alpha as well as inactive, so a fade started by the tips button can begin from
    // nothing.
    group->alpha = 0;
    // Keeps the banner from catching presses at whatever alpha the fade has reached.
    group->blocksRaycasts = false;
    make_text("Text", banner->transform(), "Drive, fight and earn in two cities", 34);
    banner->gameObject()->SetActive(false);
    Button* tips = menu_button("Tips", canvas, "?", {0, 1}, {300, -70}, {80, 80});
    Ref<Home_Menu> m = menu;
    Ref<CanvasGroup> g = group;
    // Passes the banner's group along, so the menu needs no field for the banner.
    on_click(tips, menu, [m, g] { m->PlayButtonClick_1(); m->FadeInOut_Text(g); });

    Text* pop = make_text("PopText", canvas, "", 48, kAccent);
    place(pop->gameObject(), {0.5f, 0.5f}, {0, 260}, {900, 90});
    make_popup_line(pop->gameObject());
    pop->gameObject()->SetActive(false);
    menu->popText = pop;
}

void build_logs(Home_Menu* menu, Transform* canvas) {
    Ref<Home_Menu> m = menu;
    // Two invisible corners; enough taps on both open the developer log.
    for (bool left : {true, false}) {
        // Clear in colour but still an Image, which gives the Button an area that can be pressed.
        Image* corner = make_image(left ? "LogsLeft" : "LogsRight", canvas, Color::clear());
        // Mirrored by side: 60 inwards from the left or the right edge, half of the 120 width, so
        // each square sits flush in its corner.
        place(corner->gameObject(), {left ? 0.f : 1.f, 0}, {left ? 60.f : -60.f, 60}, {120, 120});
        auto* b = corner->gameObject()->AddComponent<Button>();
        // The flag tells the menu which corner was tapped, letting it count the two separately.
        on_click(b, menu, [m, left] { m->Open_Logs(left); });
    }
    GameObject* logs = make_panel("Logs", canvas, Color{0, 0, 0, 0.9f});
    Text* lines = make_text("Lines", logs->transform(), "", 22);
    lines->alignment = TextAnchor::UpperLeft;
    stretch(lines->gameObject(), 40);
    Button* close = menu_button("CloseLogs", logs->transform(), "Close", {1, 1}, {-130, -60}, {200, 80});
    Ref<GameObject> panel = logs;
    // Clears the tap counts on closing, so that earlier taps do not count towards the next
    // opening. The panel is tested because it may be gone by then.
    on_click(close, menu, [m, panel] { m->Reset_Logs_Count(); if (panel) panel->SetActive(false); });
    logs->SetActive(false);
    menu->Logs = logs;
    menu->logsText = lines;
}

void build_consent(Home_Menu* menu, Transform* canvas) {
    GameObject* screen = make_panel("GDPR_Screen", canvas, Color{0.02f, 0.02f, 0.05f, 0.97f});
    Image* box = make_image("Box", screen->transform(), kPanel);
    box->shape = ImageShape::RoundedRectangle;
    place(box->gameObject(), {0.5f, 0.5f}, {}, {1100, 600});
    Text* title = make_text("Title", box->transform(), "Your privacy", 52, kAccent);
    place(title->gameObject(), {0.5f, 1}, {0, -70}, {1000, 80});
    Text* body = make_text("Body", box->transform(),
                           "We keep your progress and settings on this computer. The game asks the internet only "
                           "whether a newer version exists. Accept to continue.", 30);
    place(body->gameObject(), {0.5f, 0.5f}, {0, 20}, {960, 260});
    // The one button on this screen: there is no close or decline, so accepting is how the player
    // gets past it.
    Button* accept = menu_button("Accept", box->transform(), "Accept", {0.5f, 0}, {0, 90}, {360, 110});
    accept->GetComponent<Image>()->color = kAccent;
    accept->gameObject()->GetComponentInChildren<Text>()->color = Color::black();
    Ref<Home_Menu> m = menu;
    Ref<GameObject> s = screen;
    // The acceptance is passed to the menu before the screen is hidden.
    on_click(accept, menu, [m, s] { m->PlayButtonClick_1(); m->Accept_GDPR(); if (s) s->SetActive(false); });
    screen->SetActive(false);
    menu->GDPR_Screen = screen;
}

// The check lives on its own object instead of the screen, so it can run while the screen is
// hidden and switch it on through UpdateScreen. It takes no menu, and both buttons are owned by
// the check.
void build_update_screen(Transform* canvas) {
    GameObject* root = GameObject::Create("UpdateCheck");
    auto* check = root->AddComponent<UpdateCheck>();
    check->CurrentVer = game::version();
    const std::string* url = App::get().option("version-url");
    // The option comes back as a pointer that is null when it was not given; the built-in address
    // is used then.
    check->URL = url ? *url : kDefaultVersionUrl;

    GameObject* screen = make_panel("UpdateScreen", canvas, Color{0, 0, 0, 0.75f});
    Image* box = make_image("Box", screen->transform(), kPanel);
    box->shape = ImageShape::RoundedRectangle;
    place(box->gameObject(), {0.5f, 0.5f}, {}, {900, 460});
    Text* text = make_text("Text", box->transform(), "A new version is available", 44);
    place(text->gameObject(), {0.5f, 1}, {0, -120}, {800, 140});
    Ref<UpdateCheck> c = check;
    Button* update = menu_button("Update", box->transform(), "Update", {0.5f, 0}, {-180, 90}, {300, 100});
    update->GetComponent<Image>()->color = kAccent;
    update->gameObject()->GetComponentInChildren<Text>()->color = Color::black();
    on_click(update, check, [c] { c->UpdateNow(kStoreUrl); });
    Button* later = menu_button("Later", box->transform(), "Later", {0.5f, 0}, {180, 90}, {300, 100});
    on_click(later, check, [c] { c->Later(); });
    screen->SetActive(false);
    check->UpdateScreen = screen;
}

} // namespace

// The menu component and its canvas must exist before the helpers run, as each of them writes into
// one or both. The click clips and their source are also set before any button is made.
void build_home_scene() {
    build_kept_objects();

    GameObject* canvas = make_canvas("HomeCanvas", 0);
    // Covers the whole canvas, so it is kept out of pointer hits and does not swallow presses.
    make_panel("Background", canvas->transform(), Color{0.12f, 0.14f, 0.22f, 1})->GetComponent<Image>()->raycastTarget =
        false;
    Text* title = make_text("Title", canvas->transform(), "CITY GAME", 110, kAccent);
    title->bold = true;
    place(title->gameObject(), {0.5f, 1}, {0, -170}, {1200, 160});

    GameObject* root = GameObject::Create("HomeMenu");
    auto* menu = root->AddComponent<Home_Menu>();
    menu->defaultMoney = kDefaultMoney;
    menu->home_UI = canvas->GetComponent<Canvas>();
    auto* sfx = root->AddComponent<AudioSource>();
    // The source has no clip of its own; the menu is given the two click sounds separately.
    sfx->playOnAwake = false;
    menu->UI_SFX_source = sfx;
    menu->click_1 = Audio::clips().get("ui_click_1");
    menu->click_2 = Audio::clips().get("ui_click_2");

    Transform* c = canvas->transform();
    build_money(menu, c);
    build_reward(menu, c);
    build_buttons(menu, c);
    build_banner(menu, c);
    build_logs(menu, c);
    build_update_screen(c);
    // Added last, which makes the consent screen the final child of the canvas, after the menu's
    // parts and the update notice.
    build_consent(menu, c);
}

} // namespace content
