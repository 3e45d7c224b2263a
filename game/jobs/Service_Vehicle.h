#pragma once
// What the job vehicles' components share: the contract rule on enabling and each frame, and the relay of the
// job points ("dest_point") the vehicle drives into while on.
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

class Service_Vehicle : public engine::Component {
public:
    static constexpr const char* kPointTag = "dest_point";

    bool isTutorialVehicle = false;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override { Relay(other, true); }
    void OnTriggerStay(engine::Collider& other) override { Relay(other, true); }
    void OnTriggerExit(engine::Collider& other) override { Relay(other, false); }

protected:
    // With no system bound: takes the registered one, or else loads the job's scene (once) and reports false:
    // the system binds this vehicle and offers when that scene starts.
    template <class System>
    static bool Bind_Registered(engine::Ref<System>& bound, System* registered, const char* scene) {
        if (bound) return true;
        if (!registered) {
            Load_Job_Scene(scene);
            return false;
        }
        bound = registered;
        return true;
    }
    static void Load_Job_Scene(const char* scene);

    // Entry once the contract rule let the component stay on.
    virtual void Entered() = 0;
    // A job point's contact, only while on.
    virtual void Reached(bool active) = 0;

private:
    // While a contract runs only a tutorial vehicle keeps its job; without one, the mark is used up.
    bool Contract_Rule();
    void Relay(engine::Collider& other, bool active);
};
