#pragma once
// A fresh world at the headless screen size, widget builders and a pointer that drives the event system.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

struct UiFixture : ::testing::Test {
    void SetUp() override {
        engine::World::reset();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::Screen::width = engine::Screen::kHeadlessWidth;
        engine::Screen::height = engine::Screen::kHeadlessHeight;
    }
    void TearDown() override {
        engine::Screen::width = engine::Screen::kHeadlessWidth;
        engine::Screen::height = engine::Screen::kHeadlessHeight;
        engine::World::reset();
        engine::Input::Reset();
    }

    static engine::GameObject* canvas(const std::string& name, int order = 0) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->AddComponent<engine::Canvas>()->sortingOrder = order;
        return o;
    }
    // A widget with an image, pinned at the canvas's centre plus `position`, of `size` reference units.
    static engine::GameObject* widget(const std::string& name, engine::GameObject* parent,
                                      engine::Vector2 position = {}, engine::Vector2 size = {100, 100}) {
        engine::GameObject* o = engine::GameObject::Create(name, parent->transform());
        o->AddComponent<engine::Image>();
        o->AddComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, position, size);
        return o;
    }

    // One frame of pointer input: where it is and whether the primary button is held.
    static void pointer(engine::Vector2 at, bool held) {
        engine::Input::PostMouse(at);
        engine::Input::PostKey("Mouse0", held);
        engine::Input::BeginFrame();
        engine::EventSystem::Process();
    }
    static void tap(engine::Vector2 at) {
        pointer(at, true);
        pointer(at, false);
    }
    static constexpr engine::Vector2 kCentre{960, 540};
};
