#pragma once
// A small panel that shows and stores the remote bomb's timer as minutes and seconds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

class Shooter_Controller_3rd_Person;

class Set_BombTimer : public engine::Component {
public:
    static constexpr float kStartSeconds = 2;

    engine::Ref<Shooter_Controller_3rd_Person> TPS;
    engine::Ref<engine::Text> timerText;
    float timer = kStartSeconds;

    void Start() override { ResetTimer(); }
    void ResetTimer();
    // Adds (or with a negative value takes away) seconds; a result below 0 stores 0 and shows nothing new.
    void SetTimer(float value);
    // "mm:ss" of whole minutes and seconds.
    static std::string Format(float seconds);

    void reflect(engine::Reflect& r) override {
        r.field("timer", timer);
        r.method("ResetTimer", &Set_BombTimer::ResetTimer);
        r.method("SetTimer", &Set_BombTimer::SetTimer);
    }

private:
    void show();
};
