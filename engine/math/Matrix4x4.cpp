/*
 * Builds transform and projection matrices, applies them to points and directions, and inverts
 * them. Vectors are columns multiplied on the right, so translation sits in the last column and
 * the w given to a vector decides whether it counts. The determinant and the inverse share one
 * elimination routine, which works in double and narrows to float only at the end.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    // The rotation formula below holds only for a unit quaternion, so the input is normalized
    // first.
    const Quaternion q = rot.normalized();
    // The right, up and forward axes turned by q side by side, one per lane, each step as q * v takes it
    // (v + 2(u x v) w + u x 2(u x v)), then scaled: the same bits as three separate rotations.
    using Lanes = float __attribute__((vector_size(16)));
    const auto all = [](float f) { return Lanes{f, f, f, f}; };
    const Lanes ux = all(q.x), uy = all(q.y), uz = all(q.z), w = all(q.w), two = all(2.0f);
    // Lane 0 belongs to the right axis, lane 1 to up and lane 2 to forward; vx, vy and vz hold the
    // x, y and z components of all three.
    const Lanes vx = {1, 0, 0, 0}, vy = {0, 1, 0, 0}, vz = {0, 0, 1, 0};
    const Lanes tx = (uy * vz - uz * vy) * two, ty = (uz * vx - ux * vz) * two, tz = (ux * vy - uy * vx) * two;
    // Each lane is one axis, so this multiplies whole matrix columns by their scale. Lane 3 is
    // padding and is not read.
    const Lanes s = {scale.x, scale.y, scale.z, 0};
    const Lanes x = (vx + tx * w + (uy * tz - uz * ty)) * s;
    const Lanes y = (vy + ty * w + (uz * tx - ux * tz)) * s;
    const Lanes z = (vz + tz * w + (ux * ty - uy * tx)) * s;
    // x, y and z are rows of the result; picking one lane from each in turn writes them out column
    // by column.
    return {{x[0], y[0], z[0], 0, x[1], y[1], z[1], 0, x[2], y[2], z[2], 0, pos.x, pos.y, pos.z, 1}};
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 p;
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    // Together with the next entry this maps view z = -zNear to -1 and z = -zFar to 1 after the
    // divide. zNear and zFar must differ.
    p(2, 2) = (zFar + zNear) / (zNear - zFar);
    p(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z into w, so the later division by w shrinks things with distance.
    p(3, 2) = -1.0f;
    return p;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A w of 0 has no finite point, so the components are returned undivided.
    const float inv = r.w != 0.0f ? 1.0f / r.w : 1.0f;
    return {r.x * inv, r.y * inv, r.z * inv};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // With w = 0 the translation column drops out, but scale still applies, so a unit direction
    // may change length.
    const Vector4 r = *this * Vector4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
    return t;
}

namespace {

// Gauss-Jordan elimination with partial pivoting in double; fills inv (row-major) when wanted and
// returns the determinant (0 when singular).
double eliminate(const Matrix4x4& mat, double (*inv)[4]) {
    // e starts as the identity and receives every row operation done to a; once a is reduced to
    // the identity, e is the inverse.
    double a[4][4], e[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = mat(r, c);
            e[r][c] = r == c ? 1.0 : 0.0;
        }
    double det = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Taking the largest remaining entry as pivot avoids dividing by a small one and limits
        // rounding error.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // No usable pivot means a singular matrix. inv is left unwritten here, so callers must
        // check the result before reading it.
        if (a[pivot][col] == 0.0) return 0.0;
        if (pivot != col) {
            for (int c = 0; c < 4; ++c) {
                std::swap(a[pivot][c], a[col][c]);
                std::swap(e[pivot][c], e[col][c]);
            }
            // Each row swap flips the sign: a matrix that only exchanges x and y has one swap and
            // determinant -1.
            det = -det;
        }
        // Copied first, because the loop below overwrites the pivot with 1.
        const double p = a[col][col];
        det *= p;
        for (int c = 0; c < 4; ++c) {
            a[col][c] /= p;
            e[col][c] /= p;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            // Also copied before the loop, which clears this very entry when c reaches col.
            const double f = a[r][col];
            for (int c = 0; c < 4; ++c) {
                a[r][c] -= f * a[col][c];
                e[r][c] -= f * e[col][c];
            }
        }
    }
    if (inv)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) inv[r][c] = e[r][c];
    return det;
}

}  // namespace

float Matrix4x4::determinant() const { return static_cast<float>(eliminate(*this, nullptr)); }

Matrix4x4 Matrix4x4::inverse() const {
    double inv[4][4];
    const double det = eliminate(*this, inv);
    // The finite check also catches NaN or infinite input, which never meets the exact zero test.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out(r, c) = static_cast<float>(inv[r][c]);
    return out;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 out;
    for (int r = 0; r < 4; ++r) out[r] = a(r, 0) * v.x + a(r, 1) * v.y + a(r, 2) * v.z + a(r, 3) * v.w;
    return out;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // Uses Vector4's own comparison for each column, so equality here is as strict or as loose as
    // that operator.
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    // Rows are separated by line breaks, with none after the last.
    for (int r = 0; r < 4; ++r) os << mat.GetRow(r) << (r < 3 ? "\n" : "");
    return os;
}

}  // namespace engine
