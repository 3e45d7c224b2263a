#pragma once
// The package job: a package taken at a source point of the player's city is loaded behind a black fade and
// shows in the truck; each drop lies far enough from the last point anywhere in either city, and the unload of
// the last drop, behind a fade too, pays that last leg's distance. Lives on the single object of the
// "_Package Delivery" scene.
#include "game/jobs/Delivery_Job.h"

class Package_Delivery_System : public Delivery_Job {
public:
    static constexpr const char* kSceneName = "_Package Delivery";

    bool singleDelivery = true;
    float ride_Distance = 50;
    float costPerDist = 10;
    engine::Ref<engine::Transform> packageParent;
    int typeOf_Packages = 6;
    int currentPackageType = 0;

    // The drop search: one draw a frame.
    void Update() override;

    void Accept_Package();
    void Start_Delivery();
    void Start_theDelivery();
    void Deliver_Package();
    void End_Delivery();
    void End_theDelivery();
    void Reward_Fare_Money();
    void Reset_Delivery() override;
    void Set_packageParent(engine::Transform* pos);

    // The package type of a source point: 0 at the first point of either city, else 1 to types - 1.
    static int Draw_Package_Type(int sourceIndex, int bigCitySources, int types);

    void reflect(engine::Reflect& r) override;

protected:
    const char* Scene_Name() const override { return kSceneName; }
    std::string Active_Line() const override { return "Package Delivery Active"; }
    std::string Canceled_Line() const override { return "Package Delivery Canceled"; }
    void Register(bool on) override;
    bool Bind_Vehicle(engine::Transform* vehicle) override;

private:
    void Show_Package(bool on) const;
};
