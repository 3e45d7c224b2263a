#pragma once
// What the food and package jobs share on the job frame: their source and drop point sets, the offer, the
// point contacts, getting in and out, the cancel and the delayed unload of their scene.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/jobs/Job_System.h"

class Waypoint_Indicator;

class Delivery_Job : public Job_System {
public:
    // An order or load of several drops has a uniform draw of this many, both ends included.
    static constexpr int kMinDrops = 2;
    static constexpr int kMaxDrops = 4;

    float minRide_Dist = 0;
    int noOf_sourcePoint = 0;
    int noOf_BigCity_sourcePoint = 0;
    engine::Ref<engine::Transform> sourcePoints;
    int noOf_deliveryPoint = 0;
    engine::Ref<engine::Transform> deliveryPoints;
    int no_Of_packagesToDeliver = 2;
    int no_Of_packagesDeliverED = 0;
    engine::Ref<Waypoint_Indicator> waypoint_Indicator;
    engine::Ref<engine::Transform> targetDestination;
    engine::Ref<engine::Transform> destination_Particles;
    bool isDelivering = false;
    bool isSettingDestination = false;

    // Registers; binds the vehicle whose entry loaded the scene and offers, unless the player moved on.
    void Start() override;
    void OnDestroy() override;

    void Initialize_Delivery();
    void Cancel_Delivery();
    virtual void Reset_Delivery() = 0;
    void Reached_Dest_Point(bool active);
    void Start_Vehicle();
    void Exit_Vehicle();
    void UnloadService() override;

    // Drops of a new order: one, or a uniform draw from kMinDrops to kMaxDrops.
    static int Draw_Drops(bool single);

    void reflect(engine::Reflect& r) override;

protected:
    virtual const char* Scene_Name() const = 0;
    virtual std::string Active_Line() const = 0;
    virtual std::string Canceled_Line() const = 0;
    // This system in its registry field, or none there (only if it still holds this one).
    virtual void Register(bool on) = 0;
    // Binds the vehicle's enabled job component of this kind; false when there is none.
    virtual bool Bind_Vehicle(engine::Transform* vehicle) = 0;

    // `self` in or out of its registry field (out only while the field still holds it).
    template <class System>
    static void Set_Registered(engine::Ref<System>& field, System* self, bool on) {
        if (on)
            field = self;
        else if (field == self)
            field = nullptr;
    }
    // The vehicle's job component of kind `Vehicle`, bound when it is on.
    template <class Vehicle, class System>
    static bool Bind_Enabled(engine::Transform* vehicle, System* self) {
        Vehicle* v = vehicle ? vehicle->gameObject()->GetComponent<Vehicle>() : nullptr;
        if (!v || !v->isActiveAndEnabled()) return false;
        v->SetUp_ServiceVehicle(self);
        return true;
    }

    engine::Transform* Source(int index) const { return Child(sourcePoints, index); }
    engine::Transform* Drop(int index) const { return Child(deliveryPoints, index); }
    // A source point drawn in the player's city (big-city points come first).
    int Draw_Source(bool bigCity) const;
    // The accepted source: target, indicator on it, the point and the marker on, Cancel shown.
    void Aim_At_Source(engine::Transform* source);
    // The old point off; `next` the target, with the indicator, the point on and the marker on it;
    // delivering, and the buttons hidden.
    void Move_To_Drop(engine::Transform* next);
    // What both resets do: indicator, point and marker off, flags and count cleared, buttons hidden.
    void Reset_Common();

private:
    static engine::Transform* Child(const engine::Ref<engine::Transform>& set, int index);
};
