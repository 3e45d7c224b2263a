#pragma once
// The component declared beside the saved records; it holds nothing and does nothing.
#include "engine/core/Component.h"

class Keepsake_Serialized_Classes : public engine::Component {};
