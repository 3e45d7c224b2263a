#pragma once
// The ad kit's initializer in a scene: while it lives, the ad service in use is the kit's instance.
#include "engine/ads/Ads.h"
#include "engine/core/Component.h"

namespace engine {

class AdKitInitializer : public Component {
public:
    bool is_engine_component() const override { return true; }
    void Awake() override {
        registered_ = Ads::service();
        InterstitialKit::set_instance(registered_);
    }
    void OnDestroy() override {
        if (registered_ && InterstitialKit::instance() == registered_) InterstitialKit::set_instance(nullptr);
    }

private:
    InterstitialKit* registered_ = nullptr;
};

} // namespace engine
