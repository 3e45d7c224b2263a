/*
 * Alternates two directions from Update. When the timer reaches time_Interval, status flips at
 * once, but the heads show yellow with both stops active until a delayed call displays the new
 * status. yellow_ON holds the timer during that wait, so Update cannot schedule a second call;
 * with the default 7 and 3 seconds a full cycle takes about 20.
 */
#include "game/traffic/Traffic_Signals.h"

#include <algorithm>

#include "engine/core/Time.h"

using namespace engine;

void Traffic_Signals::Start() {
    status = 1;
    EnableTraffic_Signals();
    timer = 0;
}

void Traffic_Signals::Update() {
    if (yellow_ON) return;
    timer += Time::deltaTime;
    if (timer < time_Interval) return;
    yellow_ON = true;
    timer = 0;
    status = status == 1 ? 2 : 1;
    ShowYellow();
    invoke("EnableTraffic_Signals", yellow_time_Interval, [this] { EnableTraffic_Signals(); });
}

void Traffic_Signals::EnableTraffic_Signals() {
    if (Stop_1) Stop_1->SetActive(status == 1);
    if (Stop_2) Stop_2->SetActive(status == 2);
    if (status == 1) Light({kRed1, kGreen2});
    else if (status == 2) Light({kGreen1, kRed2});
    else Light({});
    yellow_ON = false;
}

void Traffic_Signals::ShowYellow() {
    if (Stop_1) Stop_1->SetActive(true);
    if (Stop_2) Stop_2->SetActive(true);
    Light({kYellow});
}

void Traffic_Signals::Light(std::initializer_list<int> lit) {
    for (const Ref<Transform>& head : {Light_1, Light_2}) {
        if (!head) continue;
        // Lamps not in lit are switched off, so {1, 2} turns 0, 3 and 4 dark. A head with fewer
        // children is handled as far as they go, and children past index 4 are left alone.
        for (int i = 0; i <= kYellow && i < head->childCount(); ++i)
            head->GetChild(i)->gameObject()->SetActive(std::find(lit.begin(), lit.end(), i) != lit.end());
    }
}

void Traffic_Signals::reflect(Reflect& r) {
    r.field("time_Interval", time_Interval);
    r.field("yellow_time_Interval", yellow_time_Interval);
    r.field("timer", timer);
    r.field("status", status);
    r.field("yellow_ON", yellow_ON);
    r.field("Stop_1", Stop_1);
    r.field("Stop_2", Stop_2);
    r.field("Light_1", Light_1);
    r.field("Light_2", Light_2);
    r.method("EnableTraffic_Signals", &Traffic_Signals::EnableTraffic_Signals);
}
