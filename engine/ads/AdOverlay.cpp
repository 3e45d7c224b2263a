/*
 * Builds and drives the full-screen ad canvas. The objects are created hidden on first need and
 * held through references that can come back empty, so the methods either rebuild them through
 * ensure or check that they still exist. Showing and hiding only switch the screen object; the
 * root stays active, so a component placed on it is not switched off with the ad.
 */
#include "engine/ads/AdOverlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
GameObject* widget(const char* name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject* o = GameObject::Create(name, parent->transform());
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    return o;
}

Text* label(GameObject* o, int fontSize, bool bold) {
    auto* t = o->AddComponent<Text>();
    t->fontSize = fontSize;
    t->bold = bold;
    return t;
}
} // namespace

AdOverlay::AdOverlay(std::function<void()> onClick) : onClick_(std::move(onClick)) {}

AdOverlay::~AdOverlay() {
    // The object goes at the end of the frame; a press before then must not reach this.
    if (Button* b = button_.get()) b->onClick.clear();
    if (GameObject* r = root_.get()) Destroy(r);
}

GameObject* AdOverlay::ensure() {
    if (GameObject* r = root_.get()) return r;
    GameObject* root = GameObject::Create("Ad Network");
    // Marking the root is enough: the screen and its widgets are its descendants and are kept with
    // it.
    DontDestroyOnLoad(root);
    root_ = root;

    GameObject* screen = GameObject::Create("Ad Overlay", root->transform());
    screen_ = screen;
    screen->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    screen->AddComponent<CanvasGroup>();   // visible and blocking: taps never reach the game beneath

    GameObject* backdrop = GameObject::Create("Backdrop", screen->transform());
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>()->color = Color::rgba8(16, 18, 28);

    title_ = label(widget("Title", screen, {0.5f, 0.5f}, {0, 160}, {1400, 120}), 72, true);
    countdown_ = label(widget("Countdown", screen, {0.5f, 0.5f}, {0, 0}, {1400, 100}), 48, false);
    countdown_->color = Color::rgba8(200, 200, 210);

    GameObject* more = widget("Learn more", screen, {0.5f, 0.5f}, {0, -200}, {420, 110});
    auto* face = more->AddComponent<Image>();
    face->shape = ImageShape::RoundedRectangle;
    face->color = Color::rgba8(66, 133, 244);
    button_ = more->AddComponent<Button>();
    // The lambda holds a raw this, which is why the destructor has to clear onClick.
    button_->onClick.add([this] { if (onClick_) onClick_(); });
    GameObject* text = GameObject::Create("Label", more->transform());
    label(text, 40, true)->text = "Learn more";

    // Starts hidden because ensure can run long before an ad is shown, for instance when one is
    // merely being loaded.
    screen->SetActive(false);
    return root;
}

void AdOverlay::show(const std::string& title) {
    // Must come before screen_ is used: if the overlay has been dropped, this builds a new one and
    // refills the references.
    ensure();
    screen_->SetActive(true);
    if (Text* t = title_.get()) t->text = title;
}

void AdOverlay::set_seconds_left(int seconds) {
    // With 5 the label reads "Closes in 5"; at zero or below it is blank.
    if (Text* t = countdown_.get()) t->text = seconds > 0 ? "Closes in " + std::to_string(seconds) : "";
}

void AdOverlay::hide() {
    // Builds nothing, so hiding an overlay that was never made has no effect.
    if (GameObject* s = screen_.get()) s->SetActive(false);
}

bool AdOverlay::visible() const {
    GameObject* s = screen_.get();
    return s && s->activeSelf();
}

} // namespace engine
