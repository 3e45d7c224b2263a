#include "game/player/ThirdPersonController.h"

#include <algorithm>
#include <cmath>

void ThirdPersonController::Set_Main_Sensitivity(float m) {
    if (!std::isfinite(m)) return;
    m = std::max(m, kMinSensitivity);
    float main = std::max(main_Sensitivity, kMinSensitivity);
    current_Sensitivity = current_Sensitivity / main * m;
    main_Sensitivity = m;
}
