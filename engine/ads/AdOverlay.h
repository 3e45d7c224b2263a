#pragma once
// The simulated network's full-screen advertisement: a top canvas with a backdrop, a title, a countdown and a
// "Learn more" button; kept across scene loads and rebuilt when a fresh world has dropped it.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class AdOverlay {
public:
    // Above every game canvas, the fade curtain included.
    static constexpr int kSortingOrder = 30000;

    // `onClick` runs when the player presses "Learn more".
    explicit AdOverlay(std::function<void()> onClick);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // The overlay's kept root object, built first if missing.
    GameObject* ensure();
    void show(const std::string& title);
    void set_seconds_left(int seconds);
    void hide();
    bool visible() const;
    GameObject* root() const { return root_.get(); }

private:
    std::function<void()> onClick_;
    Ref<GameObject> root_;
    Ref<GameObject> screen_;
    Ref<Button> button_;
    Ref<Text> title_;
    Ref<Text> countdown_;
};

} // namespace engine
