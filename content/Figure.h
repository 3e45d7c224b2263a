#pragma once
// How a humanoid figure is dressed, and the drawing of it on a skeleton's bones.
#include <array>

#include "engine/anim/HumanBodyBones.h"
#include "engine/math/Color.h"

namespace engine {
class Transform;
} // namespace engine

namespace content {

struct FigureLook {
    engine::Color shirt = engine::Color::rgba8(52, 96, 170);
    engine::Color trousers = engine::Color::rgba8(48, 48, 60);
    engine::Color skin = engine::Color::rgba8(224, 172, 132);
    engine::Color hair = engine::Color::rgba8(60, 40, 25);
    engine::Color shoes = engine::Color::rgba8(30, 30, 30);
};

// The look of the n-th person of a crowd in this shirt: skin, hair and trousers vary from one to the next.
FigureLook crowd_look(engine::Color shirt, int n);

// Limbs, torso, head with face and hair on each bone, so the figure shows every pose. The meshes are shared by
// every figure (one batch each); only the colours are the figure's own.
void draw_figure(const std::array<engine::Transform*, engine::kHumanBoneCount>& bones, const FigureLook& look);

} // namespace content
