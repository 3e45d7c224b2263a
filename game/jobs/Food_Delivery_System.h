#pragma once
// The food job: an order taken at a source point of the player's city goes to one drop, or to two to four
// drops, all in the city where it was accepted; each drop is paid one rate drawn per order. Lives on the single
// object of the "_Food Delivery" scene.
#include "game/jobs/Delivery_Job.h"

class Food_Delivery_System : public Delivery_Job {
public:
    static constexpr const char* kSceneName = "_Food Delivery";

    int noOf_BigCity_deliveryPoint = 0;
    bool playerInsideBigCity = true;
    bool singleDelivery = false;
    int PerDeliveryCost = 200;

    Food_Delivery_System() { no_Of_packagesToDeliver = 2; }

    // The first-drop search: one draw a frame.
    void Update() override;

    void Accept_Package();
    void Start_Delivery();
    void Deliver_Package();
    void End_Delivery();
    void Reward_Fare_Money();
    void Reset_Delivery() override;

    // The per-drop rate of an order: uniform in [cost, cost * 3 / 2), or the cost when that range is empty.
    static int Draw_Rate(int perDeliveryCost);

    void reflect(engine::Reflect& r) override;

protected:
    const char* Scene_Name() const override { return kSceneName; }
    std::string Active_Line() const override { return "Food Delivery Active"; }
    std::string Canceled_Line() const override { return "Food Delivery Canceled"; }
    void Register(bool on) override;
    bool Bind_Vehicle(engine::Transform* vehicle) override;

private:
    // A drop drawn in the city of the order.
    engine::Transform* Draw_Drop() const;
    // "n/m": drops done and drops of the order, on the HUD counter.
    std::string Count() const;
    void Show_Count() const;
};
