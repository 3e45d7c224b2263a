#pragma once
// Holds one junction's three signal sets (right-hand, left-hand and the third, Japan-style set) and shows the
// one for the traffic hand.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "game/traffic/TrafficLights2.h"

class TFShiftHand2 : public engine::Component {
public:
    engine::Ref<TrafficLights2> rightHandObjects;
    engine::Ref<TrafficLights2> leftHandObjects;
    engine::Ref<TrafficLights2> leftHandObjectsJapan;  // may be missing

    // 0 drive on the right, 1 on the left, 2 on the left with the third set.
    void RightHand(int active) {
        if (rightHandObjects) rightHandObjects->gameObject()->SetActive(active == 0);
        if (leftHandObjects) leftHandObjects->gameObject()->SetActive(active == 1);
        if (leftHandObjectsJapan) leftHandObjectsJapan->gameObject()->SetActive(active == 2);
    }

    void reflect(engine::Reflect& r) override {
        r.field("rightHandObjects", rightHandObjects);
        r.field("leftHandObjects", leftHandObjects);
        r.field("leftHandObjectsJapan", leftHandObjectsJapan);
        r.method("RightHand", &TFShiftHand2::RightHand);
    }
};
