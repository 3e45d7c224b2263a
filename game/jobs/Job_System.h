#pragma once
// What the service jobs' systems share: the offer sequence, the curtain fade that only acts on the job it began
// with, the delayed unload of the job's scene and the contract board's state read by name.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

class Waypoint_Indicator;
namespace engine {
class Transform;
}

class Job_System : public engine::Component {
public:
    // The offer waits a uniform draw from this range, in seconds of game time, before showing Accept.
    static constexpr float kOfferWaitMin = 1;
    static constexpr float kOfferWaitMax = 3;
    // Each half of the boarding and alighting fade.
    static constexpr float kFadeDuration = 1;

    // The job scene goes away; each system clears its registration and unloads its own scene.
    virtual void UnloadService() = 0;

    // A fade of the job that has not reached full black yet.
    bool fadePending() const { return fading_; }
    // The current job's number; any reset or cancel moves it on.
    int currentJob() const { return job_; }
    // An offer still in its wait: no button shows yet, Accept will.
    bool offerPending() const { return offer_ >= 0; }
    // A pending offer ends without showing Accept.
    void Stop_Offer();

    // Pay by distance: distance times cost per unit, truncated toward zero.
    static int Fare(float distance, float costPerDist) { return int(distance * costPerDist); }

    // The first live component of that class name: systems of other scenes found without their headers.
    static engine::Component* Find_Loaded(const char* typeName);
    // A contract of the board is running (the board reads as none until it exists).
    static bool Contract_Running();
    // Tells the board its running contract is complete.
    static void Contract_Completed();

protected:
    // Shows `line`, waits the offer time and shows the Accept button; a running offer starts over.
    void Begin_Offer(const std::string& line);
    // Fades to black and runs `atBlack` there only if the job it began with is still current; ignored (false)
    // while another fade is pending. The fade itself always runs to its end, so the curtain always clears.
    bool Fade_Job(std::function<void()> atBlack);
    // Ends the current job: fades that began with it do nothing at black.
    void Next_Job() { ++job_; }
    // "UnloadService" after the registry's delay, or cancelled on re-entry.
    void Schedule_Unload();
    void Cancel_Unload();
    // The job's first point: the target, the indicator switched on toward it, the point and the marker on it,
    // Cancel shown.
    static void Show_Point(Waypoint_Indicator* indicator, engine::Transform* marker,
                           engine::Ref<engine::Transform>& target, engine::Transform* point);
    // The next point: the old one off, the target, the indicator and the marker moved on, the buttons hidden.
    static void Move_Point(Waypoint_Indicator* indicator, engine::Transform* marker,
                           engine::Ref<engine::Transform>& target, engine::Transform* next);
    // The indicator switched off, the target and the marker off, the buttons hidden.
    static void Hide_Point(Waypoint_Indicator* indicator, engine::Transform* marker, engine::Transform* target);
    // A point's contact: End (at a destination) or Start shown inside, both hidden on leaving.
    static void Point_Contact(bool inside, bool atDestination);
    // Money into the wallet (saved at once) and "+ " with the amount.
    static void Pay(int amount);
    // The job's scene, by name, unloaded if loaded.
    static void Unload_Scene(const std::string& name);

private:
    engine::Sequence Offer(std::string line);
    engine::SequenceHandle offer_ = -1;
    int job_ = 0;
    bool fading_ = false;
};
