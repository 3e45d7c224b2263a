/*
 * Builds the shop in two halves, a 3D showroom with its own camera and a canvas of panels, and
 * wires both to one Shop_System. The item tables are filled first, since the showroom makes one
 * model per entry; the canvas builders then store their widgets in the shop's fields and bind the
 * buttons to its methods. Weapons, vehicles and consumables have a showcase and a canvas group
 * apiece, and only the weapon pair starts active. Child order is part of the contract: models sit
 * at their table index and panels at fixed positions, so new children belong after the existing
 * ones.
 */
#include "content/Scenes.h"

#include <functional>
#include <string>

#include "content/DataTables.h"
#include "content/MenuLayout.h"
#include "content/ShopModels.h"
#include "content/ShopStage.h"
#include "content/UiBuild.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/Home_Menu.h"
#include "game/frame/Player_Stats.h"
#include "game/shop/Shop_System.h"

using namespace engine;

namespace content {

namespace {

const Color kPanel{0.08f, 0.09f, 0.14f, 0.92f};
const Color kAccent{0.95f, 0.65f, 0.1f, 1};
const Color kUnselected{0.22f, 0.24f, 0.32f, 1};
const Color kBackdrop = Color::rgba8(28, 32, 46);
const Color kOwned{0.45f, 0.9f, 0.5f, 1};

// The right-hand column: the item's description above, what can be done with it below.
constexpr Vector2 kInfoAnchor{1, 0.5f};
constexpr Vector2 kInfoAt{-350, 130};
constexpr Vector2 kInfoSize{620, 470};
// Same x offset and width as the information panel, so the two line up as one column; change them
// together.
constexpr Vector2 kActionAnchor{1, 0};
constexpr Vector2 kActionAt{-350, 190};
constexpr Vector2 kActionSize{620, 300};

// Returns its argument so that it can wrap a Create call. The shop camera draws this one layer, so
// a showroom mesh left off it would not appear.
GameObject* on_shop_layer(GameObject* o) {
    o->layer = kShopLayer;
    return o;
}

// Takes the mesh by value and moves it into the renderer, so several models can share one mesh, as
// the two pedestals do. The renderer is returned so the caller can still place, turn or switch off
// the object.
MeshRenderer* model(const std::string& name, Transform* parent, std::shared_ptr<const MeshData> mesh, Color c = Color::white()) {
    GameObject* o = on_shop_layer(GameObject::Create(name, parent));
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = c;
    return r;
}

Text* label(const std::string& name, Transform* parent, const std::string& text, Vector2 anchor, Vector2 at, Vector2 size,
            int fontSize = 34, Color color = Color::white()) {
    Text* t = make_text(name, parent, text, fontSize, color);
    place(t->gameObject(), anchor, at, size);
    return t;
}

// Recolours a finished menu_button. It relies on an Image on the button's own object and a Text on
// it or below it, and uses both without a null check.
Button* accent_button(const std::string& name, Transform* parent, const std::string& text, Vector2 anchor, Vector2 at,
                      Vector2 size) {
    Button* b = menu_button(name, parent, text, anchor, at, size);
    b->GetComponent<Image>()->color = kAccent;
    b->gameObject()->GetComponentInChildren<Text>()->color = Color::black();
    return b;
}

// The background does not take pointer hits; the buttons placed on it have images of their own for
// that. The returned transform is the parent for the panel's content.
Transform* rounded_panel(const std::string& name, Transform* parent, Vector2 anchor, Vector2 at, Vector2 size) {
    Image* p = make_image(name, parent, kPanel);
    p->shape = ImageShape::RoundedRectangle;
    p->raycastTarget = false;
    place(p->gameObject(), anchor, at, size);
    return p->transform();
}

// A container that fills the canvas and catches nothing itself.
Transform* layer_group(const std::string& name, Transform* parent) {
    GameObject* g = GameObject::Create(name, parent);
    g->layer = 5;
    stretch(g);
    return g->transform();
}

// A read-only bar under a caption: the information panel's ratings.
void rating(const std::string& name, Transform* info, const std::string& caption, float y) {
    Slider* s = make_slider(name, info, 0, 1);
    // Not interactable and without a handle, the slider shows a value but cannot be dragged.
    s->interactable = false;
    s->GetComponent<Image>()->raycastTarget = false;
    s->handleRect->gameObject()->SetActive(false);
    place(s->gameObject(), {0.5f, 1}, {60, y}, {380, 40});
    // The caption hangs under the slider, not under the information group, so a rating takes up
    // exactly one child index there.
    label(name + "Caption", s->transform(), caption, {0, 0.5f}, {-110, 0}, {180, 50}, 28)->alignment = TextAnchor::MiddleLeft;
}

// The information panel: child 0 the name, children 1 and 2 what the category shows next.
Transform* info_panel(const std::string& name, Transform* parent) {
    Transform* panel = rounded_panel(name + "Panel", parent, kInfoAnchor, kInfoAt, kInfoSize);
    Transform* info = layer_group(name, panel);
    // Created first to be child 0. What a caller adds next lands at 1 and 2: the two ratings for
    // weapons and vehicles, the description and the "Held" caption for consumables.
    label("Name", info, "", {0.5f, 1}, {0, -60}, {580, 70}, 46, kAccent)->bold = true;
    return info;
}

// The panel pair of a category: child 0 to buy (price and Buy), child 1 once owned.
struct PanelPair {
    Transform* buy;
    Transform* owned;
};

// Both panels take the same rectangle, so they are meant to be shown one at a time. The buy panel
// is created first to be child 0, and callers add their information panel afterwards, which makes
// it child 2. The price label comes back through the reference parameter because its field in the
// shop differs by category.
PanelPair panel_pair(Transform* shop, const std::string& what, Text*& price, Shop_System* s) {
    Transform* buy = rounded_panel(what + "BuyPanel", shop, kActionAnchor, kActionAt, kActionSize);
    label("PriceCaption", buy, "Price", {0.5f, 1}, {-150, -60}, {220, 60}, 32);
    price = label("Price", buy, "0", {0.5f, 1}, {90, -60}, {300, 60}, 44, kAccent);
    price->alignment = TextAnchor::MiddleLeft;
    // Captured by value in the handler, which runs long after this function has returned and must
    // not refer to its locals.
    Ref<Shop_System> ref = s;
    on_click(accent_button("Buy" + what, buy, "Buy", {0.5f, 0}, {0, 90}, {400, 110}), s, [ref] { ref->Purchase(); });
    Transform* owned = rounded_panel(what + "OwnedPanel", shop, kActionAnchor, kActionAt, kActionSize);
    label("Owned", owned, "Owned", {0.5f, 1}, {0, -50}, {400, 60}, 36, kOwned);
    return {buy, owned};
}

// The one category group that is not switched off after building, which matches the weapon
// showcase on the stage: the shop opens on weapons.
void build_weapons(Shop_System* s, Transform* canvas) {
    Ref<Shop_System> ref = s;
    Transform* shop = layer_group("WeaponShop", canvas);
    Text* price = nullptr;
    PanelPair pair = panel_pair(shop, "Weapon", price, s);
    s->weaponPrice = price;
    s->ammoPrice = label("AmmoPrice", pair.owned, "0", {0.5f, 1}, {-150, -120}, {240, 60}, 36, kAccent);
    s->clipSize = label("ClipSize", pair.owned, "+0", {0.5f, 1}, {150, -120}, {240, 60}, 36);
    on_click(accent_button("BuyAmmo", pair.owned, "Buy Ammo", {0.5f, 0}, {-150, 75}, {280, 100}), s, [ref] { ref->BuyAmmo(); });
    // The free offers of all three categories call this same method without an argument, so the
    // button passes on nothing about which category it belongs to.
    on_click(menu_button("FreeAmmo", pair.owned, "Free Ammo", {0.5f, 0}, {150, 75}, {280, 100}), s,
             [ref] { ref->Watch_AD_To_Get_Item(); });

    Transform* info = info_panel("Weapon_InfoUI", shop);
    rating("Damage", info, "Damage", -170);
    rating("Clip", info, "Clip", -250);
    label("AmmoCaption", info, "Ammo", {0.5f, 1}, {-180, -340}, {200, 60}, 32);
    s->ammoText = label("AmmoText", info, "0", {0.5f, 1}, {60, -340}, {300, 60}, 40);
    // The field gets the inner group, not the rounded panel around it, so child 0 is the name.
    s->weapon_InfoUI = info;
    s->weaponShop = shop;
}

void build_vehicles(Shop_System* s, Transform* canvas) {
    Ref<Shop_System> ref = s;
    Transform* shop = layer_group("VehicleShop", canvas);
    Text* price = nullptr;
    PanelPair pair = panel_pair(shop, "Vehicle", price, s);
    s->vehiclePrice = price;
    on_click(accent_button("Deliver", pair.owned, "Deliver", {0.5f, 0}, {-150, 90}, {280, 110}), s,
             [ref] { ref->DeliverVehicle(); });
    Button* free = menu_button("FreeDelivery", pair.owned, "Free Delivery", {0.5f, 0}, {150, 90}, {280, 110});
    on_click(free, s, [ref] { ref->Watch_AD_To_Get_Item(); });
    // Offered only with the game underneath, where there is somewhere to deliver to.
    free->gameObject()->SetActive(false);
    // Stored as an object because the button starts inactive and has to be switched on through
    // this field.
    s->deliver_AD = free->gameObject();

    Transform* info = info_panel("Vehicle_InfoUI", shop);
    rating("Speed", info, "Speed", -170);
    rating("Efficiency", info, "Economy", -250);
    s->vehicle_InfoUI = info;
    s->vehicleShop = shop;
    shop->gameObject()->SetActive(false);
}

// Consumables have a single buy panel and no owned state, so panel_pair is not used and both the
// paid and the free button sit side by side on it.
void build_consumables(Shop_System* s, Transform* canvas) {
    Ref<Shop_System> ref = s;
    Transform* shop = layer_group("MiscShop", canvas);
    Transform* buy = rounded_panel("ItemBuyPanel", shop, kActionAnchor, kActionAt, kActionSize);
    // The 5 here and the 15 on the free button are plain captions; nothing in this function ties
    // them to the amounts the shop hands out.
    label("PriceCaption", buy, "5 for", {0.5f, 1}, {-150, -60}, {220, 60}, 32);
    s->miscPrice = label("Price", buy, "0", {0.5f, 1}, {90, -60}, {300, 60}, 44, kAccent);
    s->miscPrice->alignment = TextAnchor::MiddleLeft;
    on_click(accent_button("BuyItem", buy, "Buy", {0.5f, 0}, {-150, 90}, {280, 110}), s, [ref] { ref->Purchase(); });
    on_click(menu_button("FreeItems", buy, "Free x15", {0.5f, 0}, {150, 90}, {280, 110}), s,
             [ref] { ref->Watch_AD_To_Get_Item(); });

    Transform* info = info_panel("Misc_InfoUI", shop);
    Text* about = label("Description", info, "", {0.5f, 1}, {0, -170}, {560, 120}, 32);
    about->wrap = true;
    label("HeldCaption", info, "Held", {0.5f, 1}, {-180, -320}, {200, 60}, 32);
    s->itemCount_Text = label("ItemCount", info, "0", {0.5f, 1}, {60, -320}, {300, 60}, 40);
    s->misc_InfoUI = info;
    s->miscShop = shop->gameObject();
    shop->gameObject()->SetActive(false);
}

// The top bar: the category buttons, the money and the pop-up line.
void build_top_bar(Shop_System* s, Transform* canvas) {
    Ref<Shop_System> ref = s;
    const char* names[] = {"Weapons", "Vehicles", "Items"};
    for (int i = 0; i < 3; ++i) {
        // The centres go to x = -330, 0 and 330 for i = 0, 1 and 2; at 300 wide, the buttons leave
        // gaps of 30. The index is also the category number given to SelectItem_Type, so the order
        // of the names matters.
        Button* b = menu_button(names[i], canvas, names[i], {0.5f, 1}, {-330.f + 330.f * float(i), -70}, {300, 90});
        b->GetComponent<Image>()->color = kUnselected;
        // The handler copies the image and the index, so each button keeps its own after the loop
        // moves on.
        Ref<Image> image = b->GetComponent<Image>();
        // The chosen category lights up; the shop itself recolours only when it opens an item.
        on_click(b, s, [ref, i, image] { ref->SelectItem_Type(i); ref->ResetColour(); ref->SetImageColour(image); });
        s->shopButtons.push_back(image);
    }
    Transform* box = rounded_panel("Money", canvas, {1, 1}, {-220, -70}, {380, 90});
    label("Coin", box, "$", {0, 0.5f}, {45, 0}, {60, 80}, 44, kAccent);
    Text* money = label("MoneyText", box, "0", {1, 0.5f}, {-150, 0}, {260, 80}, 40);
    money->alignment = TextAnchor::MiddleRight;
    s->moneyText = money;

    Text* pop = label("PopText", canvas, "", {0.5f, 1}, {0, -180}, {1000, 80}, 44, kAccent);
    // The game is paused under the shop: the line goes on real time.
    make_popup_line(pop->gameObject(), true);
    pop->gameObject()->SetActive(false);
    s->popText = pop;
}

void build_arrows(Shop_System* s, Transform* canvas) {
    Ref<Shop_System> ref = s;
    struct Arrow { const char* name; float x; float turn; int step; };
    for (Arrow a : {Arrow{"SwipeLeft", 110, 270, -1}, Arrow{"SwipeRight", 1140, 90, 1}}) {
        Button* b = make_button(a.name, canvas, "");
        Image* img = b->GetComponent<Image>();
        img->shape = ImageShape::Arrow;
        img->rotation = a.turn;
        img->color = kAccent;
        // Both arrows are anchored to the left edge, so the right one stays 1140 - 110 = 1030
        // units from the left one at any canvas width instead of following the right edge.
        place(b->gameObject(), {0, 0.5f}, {a.x, 20}, {110, 150});
        // The step serves twice: it is what the click passes to swipeNext, and its sign picks the
        // field below, -1 for swipeLeft and 1 for swipeRight.
        int step = a.step;
        on_click(b, s, [ref, step] { ref->swipeNext(step); });
        (step < 0 ? s->swipeLeft : s->swipeRight) = b;
    }
}

// Over the home menu the shop closes itself through the menu; over the game the HUD's Close Shop does it.
void build_back(Transform* canvas, Shop_System* s) {
    Button* back = menu_button("Back", canvas, "Back", {0, 1}, {130, -70}, {200, 80});
    on_click(back, s, [] {
        // Looked up at the moment of the click, so the button holds no pointer to the menu and
        // does nothing if there is none.
        if (Home_Menu* home = World::get().find_first<Home_Menu>()) home->Load_Unload_Shop(false);
    });
    // Checked once, while the scene is built: a Player_Stats instance at that time means the game
    // is underneath.
    if (Player_Stats::Instance) back->gameObject()->SetActive(false);
}

// The showroom: its own camera and light over a floor and a back wall, and one showcase per category.
void build_stage(Shop_System* s) {
    GameObject* stage = GameObject::Create("ShopStage");
    // Everything below is placed relative to this object, so a new kShopStage moves the whole
    // showroom. The turntable scene adds the same constants and moves along with it.
    stage->transform()->set_position(kShopStage);

    GameObject* cam_obj = GameObject::Create("ShopCamera", stage->transform());
    // Standing to the right of the models puts them left of the picture's centre, clear of the
    // right-hand column. Tilted down 9 degrees from height 2, the view line drops about 1.27 over
    // 8 units and passes z = 0 at about 0.73, near the height of the weapons.
    cam_obj->transform()->set_localPosition({1.9f, 2.0f, -8.0f});
    cam_obj->transform()->set_localRotation(Quaternion::Euler(9, 0, 0));
    auto* cam = cam_obj->AddComponent<Camera>();
    cam->fieldOfView = 40;
    cam->depth = 5;   // above the paused game's camera
    cam->backgroundColor = kBackdrop;
    // A mask with a single bit set, so the city's layers are not drawn here.
    cam->cullingMask = 1 << kShopLayer;
    cam->farClipPlane = 100;

    GameObject* light = GameObject::Create("ShopLight", stage->transform());
    light->transform()->set_localRotation(Quaternion::Euler(40, -35, 0));
    light->AddComponent<Light>()->intensity = 1.1f;

    model("Floor", stage->transform(), std::make_shared<const MeshData>(MeshData::plane(40, 40)), Color::rgba8(46, 50, 66));
    MeshRenderer* wall = model("Wall", stage->transform(), std::make_shared<const MeshData>(MeshData::box({40, 16, 0.2f})),
                               Color::rgba8(36, 40, 56));
    // Half the wall's height of 16, so its lower edge meets the floor at y = 0.
    wall->transform()->set_localPosition({0, 8, 9});
    // Built on the first call and then shared by the weapon and consumable showcases, also when
    // the scene is built again.
    static const auto pedestal = std::make_shared<const MeshData>(MeshData::cylinder(1.3f, 0.5f, 40));

    auto showcase = [&](const char* name, Vector3 at) {
        GameObject* o = on_shop_layer(GameObject::Create(name, stage->transform()));
        o->transform()->set_localPosition(at);
        return o->transform();
    };
    // Weapons float over a pedestal, turned a little toward the camera; the pedestal comes after the models.
    Transform* weapons = showcase("Weapon_Objects", {0, 0, 0});
    for (size_t i = 0; i < s->Weapons.size(); ++i) {
        // An empty table entry still gets a model, with its index standing in for the id, so that
        // child i keeps matching Weapons[i].
        int id = s->Weapons[i] ? s->Weapons[i]->id : int(i);
        MeshRenderer* m = model("Weapon_" + std::to_string(i), weapons, shop_weapon_model(id));
        m->transform()->set_localPosition({0, 0.85f, 0});
        m->transform()->set_localRotation(Quaternion::Euler(0, -25, 0));
        m->gameObject()->SetActive(false);
    }
    // The pedestal is 0.5 high and centred at 0.25, so its top is at 0.5: weapons at 0.85 float
    // above it, while consumables are set at 0.5, level with the top.
    model("Pedestal", weapons, pedestal, Color::rgba8(70, 74, 92))->transform()->set_localPosition({0, 0.25f, 0});

    Transform* vehicles = showcase("Vehicle_Objects", kShopVehicleSpot);
    for (size_t i = 0; i < s->Vehicles.size(); ++i) {
        GameObject* m = shop_vehicle_object("Vehicle_" + std::to_string(i), vehicles, int(i));
        m->transform()->set_localPosition({0, kShopPlatformHeight, 0});
        m->transform()->set_localRotation(Quaternion::Euler(0, kShopVehicleYaw, 0));
        m->SetActive(false);
    }
    // Added after the vehicles for the same reason as the pedestal: children 0 and up must match
    // the table.
    model("Platform", vehicles, shop_platform_model());
    vehicles->gameObject()->SetActive(false);

    Transform* misc = showcase("Misc_Objects", {0, 0, 0});
    for (size_t i = 0; i < s->MISC.size(); ++i) {
        MeshRenderer* m = model("Misc_" + std::to_string(i), misc, shop_consumable_model(int(i)));
        m->transform()->set_localPosition({0, 0.5f, 0});
        m->transform()->set_localRotation(Quaternion::Euler(0, -30, 0));
        m->gameObject()->SetActive(false);
    }
    model("Pedestal", misc, pedestal, Color::rgba8(70, 74, 92))->transform()->set_localPosition({0, 0.25f, 0});
    misc->gameObject()->SetActive(false);

    s->weapon_Objects = weapons;
    s->vehicle_Objects = vehicles;
    s->misc_Objects = misc;
}

} // namespace

void build_shop_scene() {
    GameObject* root = GameObject::Create("Shop");
    auto* shop = root->AddComponent<Shop_System>();
    // Money comes from the save file; a save without it opens an empty wallet, never the class default.
    shop->money = 0;
    shop->Item = 0;
    // The same two colours the category buttons are built with, so recolouring at run time matches
    // their first look.
    shop->selectedColor = kAccent;
    shop->unselectedColor = kUnselected;
    // The three tables must be in place before build_stage, which sizes its model loops by them;
    // left empty, they would give showcases with only a pedestal or platform.
    shop->Weapons = weapon_table();
    shop->Vehicles = vehicle_table();
    shop->MISC = consumable_table();
    auto* sfx = root->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    shop->UI_SFX_source = sfx;
    shop->click_1 = Audio::clips().get("ui_click_1");
    shop->click_2 = Audio::clips().get("ui_click_2");
    shop->swipe = Audio::clips().get("ui_swipe");

    build_stage(shop);
    // Under the game's Close Shop (20) and the curtain; the HUD or home canvas is off while the shop shows.
    GameObject* canvas = make_canvas("ShopCanvas", 15);
    Transform* c = canvas->transform();
    build_top_bar(shop, c);
    build_arrows(shop, c);
    build_weapons(shop, c);
    build_vehicles(shop, c);
    build_consumables(shop, c);
    build_back(c, shop);
}

} // namespace content
