#pragma once
// Opaque boxes near the camera and a test for world boxes lying wholly behind one of them, so the scene pass can
// leave out renderers every pixel of which would fail the depth test anyway.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"

namespace engine {

class BoxOccluders {
public:
    // The most boxes kept per view: the largest as seen from the eye hide nearly all that any of them would.
    static constexpr size_t kMaxOccluders = 16;

    // Starts a view from `eye` looking along `forward` (unit) with its near clip plane at `nearClip`.
    void begin(const glm::vec3& eye, const glm::vec3& forward, float nearClip);
    // Offers an opaque mesh, known by `id`, whose triangles close off exactly `localBox`, drawn with `model` in
    // this view with its outward faces to the front. Boxes reaching the near plane or mirrored are passed over.
    void offer(const Bounds& localBox, const glm::mat4& model, int id);
    // Keeps the largest offered boxes; call once after the offers.
    void select();
    // Whether every point of `worldBox` lies behind one of the kept boxes other than `id`'s, far enough that the
    // box's own pixels there win the depth test.
    bool hides(const Bounds& worldBox, int id) const;
    size_t size() const { return kept_.size(); }

private:
    struct Box {
        glm::mat4 toLocal{1.0f};
        glm::vec3 eye{0.0f};     // in the box's space
        glm::vec3 lo{0.0f}, hi{0.0f};  // shrunk by the margin
        float score = 0;
        int id = -1;
    };
    glm::vec3 eye_{0.0f}, forward_{0.0f, 0.0f, 1.0f};
    float nearClip_ = 0;
    std::vector<Box> offered_, kept_;
};

} // namespace engine
