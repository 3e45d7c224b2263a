#pragma once
// The game's global events.
#include "game/shop/RewardEvent.h"

class Actions {
public:
    // Raised once for every reward earned from a rewarded advertisement.
    static inline RewardEvent Givereward;
};
