/*
 * Builds the settings window as a dimmed canvas with a panel of four rows and a Back button, next
 * to a separate object that holds the Settings component. The component is created before the
 * rows, because each control registers its listener with it. Controls call methods of Settings,
 * and the sliders, the toggle and the preset marks are stored in its fields.
 */
#include "content/Scenes.h"

#include <functional>
#include <string>

#include "content/MenuLayout.h"
#include "content/UiBuild.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/frame/Settings.h"

using namespace engine;

namespace content {

namespace {

const Color kPanel{0.08f, 0.09f, 0.14f, 0.98f};
const Color kAccent{0.95f, 0.65f, 0.1f, 1};
constexpr float kRowHeight = 120;

// A labelled row of the panel, `index` rows below the title.
GameObject* row(const std::string& name, Transform* panel, const std::string& label, int index) {
    GameObject* r = GameObject::Create(name, panel);
    r->layer = 5;
    // Row 2, for example, sits at -200 - 240 = -440 from the panel's top. The anchors set next
    // stretch the row across the panel, so a width of 0 means exactly the panel's width.
    RectTransform* rt = place(r, {0.5f, 1}, {0, -200 - kRowHeight * float(index)}, {0, kRowHeight});
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    Text* t = make_text("Label", r->transform(), label, 36);
    t->alignment = TextAnchor::MiddleLeft;
    place(t->gameObject(), {0, 0.5f}, {210, 0}, {340, kRowHeight});
    return r;
}

// A row with a slider that reports each change and a reset button beside it.
Slider* slider_row(const std::string& name, Transform* panel, const std::string& label, int index, float min, float max,
                   Settings* settings, std::function<void()> changed, std::function<void()> reset) {
    GameObject* r = row(name, panel, label, index);
    Slider* slider = make_slider("Slider", r->transform(), min, max);
    place(slider->gameObject(), {0.5f, 0.5f}, {80, 0}, {460, 60});
    // The new value is dropped here: `changed` takes no argument, so the handler has to get it
    // elsewhere.
    slider->onValueChanged.add(settings, [changed](float) { changed(); });
    Button* b = menu_button("Reset" + name, r->transform(), "Reset", {1, 0.5f}, {-150, 0}, {180, 80});
    // The click runs long after this function has returned, so the lambda holds its own copies of
    // the reference and of `reset`.
    Ref<Settings> s = settings;
    on_click(b, settings, [s, reset] { s->Play_ButtonClick_1(); reset(); });
    return slider;
}

} // namespace

void build_settings_scene() {
    // Drawn over the home menu and the HUD, under the curtain; its group keeps the pointer off what lies beneath.
    GameObject* canvas = make_canvas("SettingsCanvas", 10);
    canvas->AddComponent<CanvasGroup>();
    make_panel("Dim", canvas->transform(), Color{0, 0, 0, 0.6f});
    Image* panelImage = make_image("Panel", canvas->transform(), kPanel);
    panelImage->shape = ImageShape::RoundedRectangle;
    place(panelImage->gameObject(), {0.5f, 0.5f}, {}, {1200, 860});
    Transform* panel = panelImage->transform();
    Text* title = make_text("Title", panel, "Settings", 60, kAccent);
    place(title->gameObject(), {0.5f, 1}, {0, -80}, {800, 100});

    GameObject* root = GameObject::Create("Settings");
    auto* settings = root->AddComponent<Settings>();
    settings->mainVolume = 1;
    auto* sfx = root->AddComponent<AudioSource>();
    // The source is there for interface sounds and must stay silent when the scene loads.
    sfx->playOnAwake = false;
    settings->UI_SFX_source = sfx;
    settings->click_1 = Audio::clips().get("ui_click_1");
    Ref<Settings> s = settings;

    settings->mainVolume_slider =
        slider_row("Volume", panel, "Volume", 0, 0, 1, settings, [s] { s->Set_MainVolume(); }, [s] { s->Reset_All_Volume(); });
    GameObject* aim = row("AimAssist", panel, "Aim Assist", 1);
    Toggle* toggle = make_toggle("Toggle", aim->transform());
    place(toggle->gameObject(), {0.5f, 0.5f}, {-120, 0}, {70, 70});
    toggle->onValueChanged.add(settings, [s](bool) { s->Play_ButtonClick_1(); s->Set_AimAssist(); });
    settings->aimAssistToggle = toggle;

    settings->sensitivity_Slider =
        slider_row("Sensitivity", panel, "Sensitivity", 2, Settings::kMinSensitivity, Settings::kMaxSensitivity, settings,
                   [s] { s->Set_Sensitivity(); }, [s] { s->Reset_Sensitivity(); });
    GameObject* graphics = row("Graphics", panel, "Graphics", 3);
    // `value` is what Set_Graphic receives and `x` the button's place in the row. Steps of 220
    // between buttons 200 wide leave gaps of 20.
    struct Preset { const char* name; int value; float x; };
    for (Preset p : {Preset{"Medium", 0, -120}, Preset{"High", 1, 100}, Preset{"Ultra", 2, 320}}) {
        Button* b = menu_button(p.name, graphics->transform(), p.name, {0.5f, 0.5f}, {p.x, 0}, {200, 80});
        Image* mark = make_image(std::string(p.name) + "Mark", b->transform(), kAccent);
        // The mark lies over its button, so it must not catch the pointer meant for the button.
        mark->raycastTarget = false;
        // A strip 6 high along the button's lower edge. The anchors at 0.1 and 0.9 make it 160
        // wide on a button of 200.
        RectTransform* m = place(mark->gameObject(), {0.5f, 0}, {0, 6}, {0, 6});
        m->anchorMin = {0.1f, 0};
        m->anchorMax = {0.9f, 0};
        int value = p.value;
        on_click(b, settings, [s, value] { s->Play_ButtonClick_1(); s->Set_Graphic(value); });
        // The mark's object goes into the field matching its value: 0 is medium, 1 is high and 2
        // is ultra. A further preset would land in `ultra` too and replace its mark, so it needs a
        // field and a case of its own.
        GameObject* markObj = mark->gameObject();
        (value == 0 ? settings->medium : value == 1 ? settings->high : settings->ultra) = markObj;
    }

    Button* back = menu_button("Back", panel, "Back", {0.5f, 0}, {0, 90}, {320, 100});
    back->GetComponent<Image>()->color = kAccent;
    back->gameObject()->GetComponentInChildren<Text>()->color = Color::black();
    on_click(back, settings, [s] { s->Play_ButtonClick_1(); s->Close(); });
}

} // namespace content
