#pragma once
// The food and package jobs' content: the "_Food Delivery" and "_Package Delivery" scenes with their source
// and drop points, the food van, the delivery truck with its package models and the food HUD panel.
#include <cstddef>

#include "content/TaxiJob.h"

namespace engine {
class GameObject;
}

namespace content {

// Sources are every kSourceStride-th sidewalk point (food and package at their own offsets), drops every
// kDropStride-th from kDropOffset: none on a taxi point or on each other.
constexpr size_t kSourceStride = 30;
constexpr size_t kFoodSourceOffset = 2;
constexpr size_t kPackageSourceOffset = 4;
constexpr size_t kDropStride = 6;
constexpr size_t kDropOffset = 3;
// Package models in each truck's holder, one a type.
constexpr int kPackageTypes = 6;

struct DeliveryPointSets {
    TaxiPoints sources;
    TaxiPoints drops;
};
DeliveryPointSets food_points();
DeliveryPointSets package_points();

void build_food_delivery_scene();
void build_package_delivery_scene();

// The food panel on `hud`, the food van and the delivery truck in the big city.
void build_delivery_jobs(engine::GameObject* hud);

} // namespace content
