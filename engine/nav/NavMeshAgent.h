#pragma once
// An agent that walks the navigation mesh on Detour's crowd: destination, speed, stopping distance, stop and
// resume, area mask, avoidance; it moves and turns its object unless told not to.
#include <cstdint>
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"

struct dtCrowdAgent;

namespace engine {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance,
    LowQualityObstacleAvoidance,
    MedQualityObstacleAvoidance,
    GoodQualityObstacleAvoidance,
    HighQualityObstacleAvoidance,
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120;     // degrees per second
    float acceleration = 8;
    float stoppingDistance = 0;   // arrived within it: the agent brakes and its path ends
    float radius = 0.4f;
    float height = 1.8f;
    float baseOffset = 0;         // the object's origin above the mesh
    bool updatePosition = true;   // the agent moves its object (else only nextPosition moves)
    bool updateRotation = true;   // the agent turns its object toward where it steers
    int areaMask = NavMesh::AllAreas;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    bool is_engine_component() const override { return true; }

    // False (with an error) when the agent is not on the mesh or the target is nowhere near it; while the agent
    // is disabled it quietly does nothing.
    bool SetDestination(Vector3 target);
    Vector3 destination() const;
    void set_destination(Vector3 target) { SetDestination(target); }
    // Stopped: the agent brakes and keeps its destination; resuming walks on toward it.
    bool isStopped() const { return stopped_; }
    void set_isStopped(bool on);
    void ResetPath();

    Vector3 velocity() const;
    // The velocity the agent steers for, avoidance included.
    Vector3 desiredVelocity() const;
    bool pathPending() const;
    // A partial path (toward the nearest reachable point) counts.
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // Along the path; infinity while unknown (pending, or the end is beyond the next corners).
    float remainingDistance() const;
    Vector3 steeringTarget() const;
    bool isOnNavMesh() const { return index_ >= 0; }

    // The simulated position (object origin). Setting it moves the agent along the mesh, never off it.
    Vector3 nextPosition() const;
    void set_nextPosition(Vector3 p);
    // Puts the agent at the mesh point nearest to `position`, dropping its path.
    bool Warp(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    friend class NavCrowd;
    // Crowd bookkeeping: back on a rebuilt mesh, settings before a step, results after it.
    void rejoin();
    void before_step();
    void after_step(float dt);

    bool place(Vector3 position);
    void push_params();
    void leave_crowd();
    void lost_mesh();
    void request_move();
    void write_transform();
    const dtCrowdAgent* crowd_agent() const;

    int index_ = -1;                 // in the crowd; -1 off the mesh
    int filter_ = 0;
    int filterMask_ = 0;
    bool hasDestination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    bool warnedOffMesh_ = false;
    bool pathKnown_ = false;         // the crowd found a path to the current destination
    bool partial_ = false;
    Vector3 destination_{};
    Vector3 simPos_{};               // the crowd's position of the agent (no base offset)
    Vector3 written_{};              // where the agent last put its object
    Vector3 offMeshPosition_{};
    int meshVersion_ = -1;           // of the last placement attempt
    // The last destination's nearest polygon: the same point, mesh and mask land on it again.
    struct NearestTarget {
        Vector3 point{};
        int meshVersion = -1;
        int areaMask = 0;
        std::uint64_t ref = 0;
        float nearest[3] = {};
    } nearestTarget_;
};

} // namespace engine
