/*
 * Works out matrices and pixel positions from a camera's pose, lens and rectangle. Nothing is
 * cached, so a changed field takes effect on the next call. Both viewProjection and worldToScreen
 * start from the rounded pixel rectangle, which keeps projected points in step with the viewport.
 */
#include "engine/render/RenderCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

RenderCamera RenderCamera::at(const glm::vec3& position, const glm::quat& rotation) {
    RenderCamera c;
    c.world = glm::mat4_cast(rotation);
    c.world[3] = glm::vec4(position, 1.0f);
    return c;
}

RenderCamera RenderCamera::lookingAt(const glm::vec3& position, const glm::vec3& target, const glm::vec3& up) {
    RenderCamera c;
    const glm::vec3 z = glm::normalize(target - position);
    glm::vec3 x = glm::cross(up, z);  // left-handed: up × forward points right
    // With up along the view direction the cross product is zero and cannot be normalized. Looking
    // straight down then gives x = (1, 0, 0) and y = (0, 0, 1).
    if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    c.world = glm::mat4(glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(position, 1));
    return c;
}

glm::vec3 RenderCamera::forward() const { return glm::normalize(glm::vec3(world[2])); }

glm::mat4 RenderCamera::view() const {
    // Scale on the camera's object must not squash the view: use its rotation and position only.
    glm::mat4 rigid(1.0f);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(world[i]);
        const float len = glm::length(axis);
        rigid[i] = glm::vec4(len > 0.0f ? axis / len : glm::vec3(0.0f), 0.0f);
    }
    rigid[3] = world[3];
    return glm::inverse(rigid);
}

glm::mat4 RenderCamera::projection(float aspect) const {
    aspect = aspect > 0.0f ? aspect : 1.0f;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

PixelRect RenderCamera::pixelRect(int targetWidth, int targetHeight) const {
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    PixelRect p;
    p.x = int(std::lround(x0 * float(targetWidth)));
    p.y = int(std::lround(y0 * float(targetHeight)));
    // Sizes come from rounded edges, so rectangles sharing an edge meet without a gap. On a 1280
    // by 720 target, {0.75, 0.7, 0.23, 0.28} gives x 960, y 504, width 1254 - 960 = 294 and height
    // 706 - 504 = 202.
    p.width = std::max(0, int(std::lround(x1 * float(targetWidth))) - p.x);
    p.height = std::max(0, int(std::lround(y1 * float(targetHeight))) - p.y);
    return p;
}

glm::mat4 RenderCamera::viewProjection(int targetWidth, int targetHeight) const {
    const PixelRect p = pixelRect(targetWidth, targetHeight);
    return projection(p.height > 0 ? float(p.width) / float(p.height) : 1.0f) * view();
}

glm::vec3 RenderCamera::worldToScreen(const glm::vec3& point, int targetWidth, int targetHeight) const {
    const PixelRect p = pixelRect(targetWidth, targetHeight);
    const glm::vec4 clip = viewProjection(targetWidth, targetHeight) * glm::vec4(point, 1.0f);
    const float depth = glm::vec3(view() * glm::vec4(point, 1.0f)).z;
    // A perspective w is near zero for points level with the camera, and this avoids dividing by
    // zero. Behind the camera w is negative and mirrors x and y, so callers must check the
    // returned depth.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const float nx = clip.x / w, ny = clip.y / w;
    const float sx = float(p.x) + (nx * 0.5f + 0.5f) * float(p.width);
    const float syUp = float(p.y) + (ny * 0.5f + 0.5f) * float(p.height);
    // The rectangle counts y from the bottom, the result from the top.
    return {sx, float(targetHeight) - syUp, depth};
}

} // namespace engine
