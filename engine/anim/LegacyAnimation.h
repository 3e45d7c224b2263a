#pragma once
// The legacy clip player: plays one named clip at a time on its object, sampling tracks and firing events.
#include <string>
#include <vector>

#include "engine/anim/LegacyClip.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {

class LegacyAnimation : public Component {
public:
    std::vector<LegacyClipPtr> clips;
    LegacyClipPtr clip;              // the default clip
    bool playAutomatically = true;   // play the default clip whenever the object is enabled
    bool unscaledTime = false;       // run on real time (menus while the game is paused)
    float speed = 1;

    void AddClip(LegacyClipPtr c);
    LegacyClipPtr GetClip(const std::string& name) const;

    // Starts the clip from its beginning; a clip already playing goes on playing. False when there is none.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
    float time() const { return time_; }
    float normalizedTime() const;

    // Moves the playing clip on by `dt` seconds: samples it and fires the events passed.
    void Advance(float dt);

    bool is_engine_component() const override { return true; }
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;

    void reflect(Reflect& r) override {
        r.field("playAutomatically", playAutomatically);
        r.field("speed", speed);
        r.property("isPlaying", [this] { return isPlaying(); });
        r.property("time", [this] { return time_; });
        r.method("Stop", &LegacyAnimation::Stop);
        r.method("PlayClip", static_cast<bool (LegacyAnimation::*)(const std::string&)>(&LegacyAnimation::Play));
    }

private:
    void sample(float t);
    void fire(float from, float to);   // events with from < time <= to
    LegacyClipPtr playing_;
    float time_ = 0;
    float fired_ = 0;
};

} // namespace engine
