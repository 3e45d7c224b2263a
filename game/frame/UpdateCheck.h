#pragma once
// Fetches the published version text and offers an update when it differs from the game's own version.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Sequence.h"

class UpdateCheck : public engine::Component {
public:
    std::string CurrentVer;
    std::string URL;
    std::string LatesttVer;
    engine::Ref<engine::GameObject> UpdateScreen;

    void Start() override { start_sequence(Check()); }
    // Opens the store page.
    void UpdateNow(std::string url);
    void Later();
    // Shows the update screen exactly when the versions differ as strings.
    void CheckVersion();

    void reflect(engine::Reflect& r) override {
        r.field("CurrentVer", CurrentVer);
        r.field("URL", URL);
        r.field("LatesttVer", LatesttVer);
        r.method("UpdateNow", &UpdateCheck::UpdateNow);
        r.method("Later", &UpdateCheck::Later);
        r.method("CheckVersion", &UpdateCheck::CheckVersion);
    }

private:
    engine::Sequence Check();
};
