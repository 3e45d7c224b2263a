#pragma once
// The contract templates of the "_Missions" scene: creates the running contract's object from its template.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

class MissionManager : public engine::Component {
public:
    // A manager whose scene has gone reads as none.
    static inline engine::Ref<MissionManager> Instance;

    std::vector<engine::Template> MissionList;

    void Awake() override;
    void Start() override;
    // The template of the board's contract, at the template's own place.
    void InstantiateMission_Object();

    void reflect(engine::Reflect& r) override;
};
