#pragma once
// What a camera sees: its pose in game coordinates, lens and the part of the target it draws into.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A part of the render target as fractions of its size, origin at the bottom-left corner
// (a minimap camera might use {0.75, 0.7, 0.23, 0.28}).
struct ViewRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // origin bottom-left, as OpenGL's viewport
};

struct RenderCamera {
    // The camera object's world matrix in game coordinates (left-handed, y up); it looks along its +z.
    glm::mat4 world{1.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    ViewRect rect;

    static RenderCamera at(const glm::vec3& position, const glm::quat& rotation);
    // A camera at `position` turned to face `target`, keeping `up` as near to up as it can.
    static RenderCamera lookingAt(const glm::vec3& position, const glm::vec3& target,
                                  const glm::vec3& up = glm::vec3(0, 1, 0));

    glm::vec3 position() const { return glm::vec3(world[3]); }
    glm::vec3 forward() const;
    glm::mat4 view() const;
    // Into OpenGL clip space; the flip from left- to right-handed happens here.
    glm::mat4 projection(float aspect) const;
    PixelRect pixelRect(int targetWidth, int targetHeight) const;
    glm::mat4 viewProjection(int targetWidth, int targetHeight) const;
    // Screen position in target pixels with the origin at the top-left, and z the distance in front of the
    // camera along its view direction (negative behind it).
    glm::vec3 worldToScreen(const glm::vec3& point, int targetWidth, int targetHeight) const;
};

} // namespace engine
