#pragma once
// A simulated body: mass, velocities, forces; the colliders on it and its children move with it.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

// Positions freeze along world axes; rotations freeze about the body's own axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) { return RigidbodyConstraints(~int(a) & 126); }
constexpr bool has_flag(RigidbodyConstraints set, RigidbodyConstraints flag) { return (int(set) & int(flag)) != 0; }

struct BodyProxy;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass = 1;
    float drag = 0;              // linear damping per second
    float angularDrag = 0.05f;   // angular damping per second
    float maxAngularVelocity = 7;   // radians per second
    bool useGravity = true;
    bool isKinematic = false;
    bool detectCollisions = true;
    Vector3 centerOfMass{};      // local, from the object's origin
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;   // kept for the game; not used

    bool is_engine_component() const override { return true; }

    // World units per second.
    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    // Radians per second about world axes.
    Vector3 angularVelocity() const;
    void set_angularVelocity(Vector3 w);
    // The body's pose in the simulation (its object's pose until the next step writes it back).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 worldCenterOfMass() const;
    // Velocity of a world point moving with the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Kinematic bodies move there during the next step, pushing what is in the way; others are placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void reflect(Reflect& r) override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsAccess;
    BodyProxy* proxy_ = nullptr;
    // Velocities set before the body is simulated, applied when it is.
    Vector3 pending_velocity_{};
    Vector3 pending_angular_{};
};

} // namespace engine
