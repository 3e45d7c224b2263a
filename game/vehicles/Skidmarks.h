#pragma once
// Tyre marks on the ground: a ring of the latest mark sections, rebuilt into one world-space strip mesh after
// the per-frame steps whenever a section was added.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Mesh.h"

class Skidmarks : public engine::Component {
public:
    struct MarkSection {
        engine::Vector3 pos{};
        engine::Vector3 normal{};
        engine::Vector4 tangent{};
        engine::Vector3 posl{};
        engine::Vector3 posr{};
        float intensity = 0;
        int lastIndex = 0;
        void reflect(engine::Reflect& r);
    };

    int maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    std::vector<MarkSection> skidmarks;
    int numMarks = 0;
    bool updated = false;

    // Adds one section after section `lastIndex` of the same strip (-1 starts a strip); its running number,
    // or -1 when nothing was added.
    int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex);
    // Rebuilds the strip mesh from the ring.
    void UpdateSkidmarksMesh();

    // The mesh the marks are built into (the mesh filter's).
    engine::Mesh* mesh() const;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void reflect(engine::Reflect& r) override;
};
