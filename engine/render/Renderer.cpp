/*
 * Turns a camera setup and a series of draw calls into OpenGL state and draws. After init has
 * built the four shader programs, each pass runs begin, then draws, then end; begin fixes the
 * matrices, frustum and lighting that the draws share. Fog picks the program variant, and
 * useProgram uploads the pass's values once per program. Each draw relies on blending being off
 * and depth writes on when it starts, and restores them if it changes them.
 */
#include "engine/render/Renderer.h"

#include "engine/render/GlHeaders.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

// Lambert sun + ambient, lit per vertex (the shapes are flat-faced or small, and the software rasterizer pays
// for every value handed to the pixels), then linear fog per pixel. Instanced draws take the model and normal
// matrices and the colour per instance from attributes 3..10. Built with and without fog: the software
// rasterizer runs a branch and hands the world position to every pixel even while fog is off.
constexpr const char* kMeshShader = R"(
#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
#ifdef INSTANCED
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_instanceColor;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
#else
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 u_color;
#endif
uniform mat4 u_viewProjection;
uniform int u_lit;
uniform vec3 u_sunDirection;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
#ifdef FOG
out vec3 v_world;
#endif
out vec4 v_color;
void main() {
#ifdef INSTANCED
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    mat3 normalMatrix = mat3(a_normal0, a_normal1, a_normal2);
    vec4 color = a_instanceColor;
#else
    mat4 model = u_model;
    mat3 normalMatrix = u_normalMatrix;
    vec4 color = u_color;
#endif
    vec4 world = model * vec4(a_position, 1.0);
#ifdef FOG
    v_world = world.xyz;
#endif
    v_color = a_color * color;
    if (u_lit != 0) {
        vec3 n = normalize(normalMatrix * a_normal);
        v_color.rgb *= u_ambient + u_sunColor * max(dot(n, -u_sunDirection), 0.0);
    }
    gl_Position = u_viewProjection * world;
}
#endif
#ifdef FRAGMENT
in vec4 v_color;
out vec4 o_color;
#ifdef FOG
in vec3 v_world;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
void main() {
    float d = length(v_world - u_cameraPosition);
    float keep = clamp((u_fogRange.y - d) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
    o_color = vec4(mix(u_fogColor, v_color.rgb, keep), v_color.a);
}
#else
void main() { o_color = v_color; }
#endif
#endif
)";

// Model matrix, colour and normal matrix: 29 floats, or 116 bytes. The fill order and the slot
// table in drawInstanced must agree with this.
constexpr int kFloatsPerInstance = 16 + 4 + 9;

// The inverse transpose keeps normals perpendicular to their surface under uneven scale: a model
// stretched by 2 along x scales a normal's x by 0.5. The shader normalizes the result, so its
// length does not matter.
glm::mat3 normalMatrixOf(const glm::mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

GLenum primitiveOf(DynamicMesh::Primitive p) {
    switch (p) {
    case DynamicMesh::Primitive::Lines: return GL_LINES;
    case DynamicMesh::Primitive::LineStrip: return GL_LINE_STRIP;
    case DynamicMesh::Primitive::Triangles: return GL_TRIANGLES;
    case DynamicMesh::Primitive::TriangleStrip: return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

void setBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        // Alpha has its own source factor so that an opaque target stays opaque: drawing alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces leave depth alone, so they do not hide what is drawn behind them later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

} // namespace

bool Renderer::init() {
    // Index 0 is without fog and 1 with it, because fog.enabled is used directly as the index. The
    // first failed build stops the chain, and every draw then returns early.
    ready_ = lit_[0].build("mesh", kMeshShader) &&
             instanced_[0].build("mesh instanced", kMeshShader, "#define INSTANCED\n") &&
             lit_[1].build("mesh fogged", kMeshShader, "#define FOG\n") &&
             instanced_[1].build("mesh instanced fogged", kMeshShader, "#define FOG\n#define INSTANCED\n");
    return ready_;
}

void Renderer::begin(const FrameSetup& setup) {
    setup_ = setup;
    stats_ = {};
    // The camera and lighting may differ from the last pass, so each program must be given its
    // uniforms again. Two slots are enough: the fog setting is fixed for a pass, leaving one
    // single-mesh and one instanced program.
    frameUniformsSet_[0] = frameUniformsSet_[1] = nullptr;
    const PixelRect r = setup.camera.pixelRect(setup.targetWidth, setup.targetHeight);
    viewProjection_ = setup.camera.viewProjection(setup.targetWidth, setup.targetHeight);
    frustum_ = Frustum(viewProjection_);
    glViewport(r.x, r.y, r.width, r.height);
    if (setup.clear != ClearMode::None) {
        // Clear only this camera's rectangle, so a minimap pass leaves the world around it alone.
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
        // glClear obeys the write masks, so one left off by earlier drawing would keep old depth
        // or colour.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (setup.clear == ClearMode::ColorAndDepth) {
            glClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // game meshes wind clockwise seen from the front
    // Also turns depth writes on, which matters when ClearMode::None skipped the block above.
    setBlending(false);
}

void Renderer::useProgram(const ShaderProgram& program, bool lit) {
    program.use();
    // Set on every call, because lit and dynamic meshes share a program and may alternate within a
    // pass.
    glUniform1i(program.uniform("u_lit"), lit ? 1 : 0);
    // Uniforms stay with their program in OpenGL, so a program already listed needs nothing more.
    // Otherwise it takes the first empty slot and goes on to the uploads.
    for (const ShaderProgram*& slot : frameUniformsSet_) {
        if (slot == &program) return;
        if (!slot) {
            slot = &program;
            break;
        }
    }
    const Lighting& l = setup_.lighting;
    // A zero direction cannot be normalized; the sun then shines straight down.
    const glm::vec3 sun = glm::length(l.sunDirection) > 0.0f ? glm::normalize(l.sunDirection) : glm::vec3(0, -1, 0);
    glUniformMatrix4fv(program.uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3fv(program.uniform("u_sunDirection"), 1, glm::value_ptr(sun));
    glUniform3fv(program.uniform("u_sunColor"), 1, glm::value_ptr(l.sunColor));
    glUniform3fv(program.uniform("u_ambient"), 1, glm::value_ptr(l.ambient));
    const glm::vec3 eye = setup_.camera.position();
    // Only the programs built with FOG declare this uniform and the next two.
    glUniform3fv(program.uniform("u_cameraPosition"), 1, glm::value_ptr(eye));
    glUniform3fv(program.uniform("u_fogColor"), 1, glm::value_ptr(setup_.fog.color));
    glUniform2f(program.uniform("u_fogRange"), setup_.fog.start, setup_.fog.end);
}

void Renderer::setFrontFace(const glm::mat4& model) {
    // A mirroring model matrix turns the winding around.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
}

void Renderer::draw(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color, bool blend) {
    if (!ready_ || mesh.empty()) return;
    // The frustum is built from the view-projection matrix, so the box has to be in world space
    // for this test.
    if (!frustum_.intersects(mesh.bounds().transformed(model))) {
        ++stats_.meshesCulled;
        return;
    }
    const ShaderProgram& program = lit();
    useProgram(program, true);
    glUniformMatrix4fv(program.uniform("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    const glm::mat3 nm = normalMatrixOf(model);
    glUniformMatrix3fv(program.uniform("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform4fv(program.uniform("u_color"), 1, glm::value_ptr(color));
    setFrontFace(model);
    // The caller must pass blend when only the vertex colours are transparent, since this test
    // sees just the draw colour's alpha.
    setBlending(blend || color.a < 1.0f);
    glBindVertexArray(mesh.vertexArray());
    glDrawElements(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr);
    setBlending(false);
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
}

// Packs the instances that pass the frustum test into one buffer and draws them together. Blending
// is not switched on, so instances come out opaque whatever their alpha.
void Renderer::drawInstanced(const GpuMesh& mesh, std::span<const MeshInstance> instances) {
    if (!ready_ || mesh.empty()) return;
    // Clearing keeps the vector's capacity, so later calls can reuse the memory.
    instanceData_.clear();
    int visible = 0;
    for (const MeshInstance& inst : instances) {
        if (!frustum_.intersects(mesh.bounds().transformed(inst.model))) {
            ++stats_.meshesCulled;
            continue;
        }
        const float* m = glm::value_ptr(inst.model);
        instanceData_.insert(instanceData_.end(), m, m + 16);
        instanceData_.insert(instanceData_.end(), {inst.color.r, inst.color.g, inst.color.b, inst.color.a});
        const glm::mat3 nm = normalMatrixOf(inst.model);
        const float* n = glm::value_ptr(nm);
        instanceData_.insert(instanceData_.end(), n, n + 9);
        ++visible;
    }
    if (visible == 0) return;
    useProgram(instanced_[setup_.fog.enabled], true);
    glBindVertexArray(mesh.vertexArray());
    instanceBuffer_.fill(instanceData_.data(), instanceData_.size() * sizeof(float));
    const GLsizei stride = kFloatsPerInstance * sizeof(float);
    struct Slot {
        int size;
        int offset;
    };
    // Size and offset in floats: four model columns, the colour, then three normal matrix columns.
    // The last ends at 26 + 3 = 29, matching kFloatsPerInstance, and the order follows shader
    // locations 3 to 10.
    constexpr Slot slots[] = {{4, 0}, {4, 4}, {4, 8}, {4, 12}, {4, 16}, {3, 20}, {3, 23}, {3, 26}};
    for (unsigned i = 0; i < std::size(slots); ++i) {
        const unsigned loc = GpuMesh::FirstInstanceSlot + i;
        glEnableVertexAttribArray(loc);
        // Records the buffer bound to GL_ARRAY_BUFFER at this moment into the bound vertex array,
        // so the mesh's array and the instance buffer must both be bound by now.
        glVertexAttribPointer(loc, slots[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(size_t(slots[i].offset) * sizeof(float)));
        // Advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    // Mirrored instances are rare; draw all with the usual winding.
    glFrontFace(GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr, visible);
    ++stats_.drawCalls;
    stats_.meshesDrawn += visible;
}

// Takes no frustum test, so a dynamic mesh is submitted even when it is out of view.
void Renderer::draw(DynamicMesh& mesh, const glm::mat4& model, const glm::vec4& color) {
    if (!ready_ || mesh.empty()) return;
    const unsigned vao = mesh.prepare();
    const ShaderProgram& program = lit();
    useProgram(program, false);
    glUniformMatrix4fv(program.uniform("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    // The shader skips normals when unlit, so the identity will do and no inverse is computed.
    const glm::mat3 nm(1.0f);
    glUniformMatrix3fv(program.uniform("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(nm));
    glUniform4fv(program.uniform("u_color"), 1, glm::value_ptr(color));
    glDisable(GL_CULL_FACE);
    setBlending(true);
    // Marks lying on the road must win the depth test against it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull filled triangles towards the viewer; line primitives are not affected
    // by the fill offset.
    glPolygonOffset(-1.0f, -1.0f);
    glBindVertexArray(vao);
    // Used only if the vertex array has no normal array enabled; unlit drawing ignores the value.
    glVertexAttrib3f(GpuMesh::Normal, 0.0f, 1.0f, 0.0f);
    glDrawArrays(primitiveOf(mesh.primitive()), 0, GLsizei(mesh.vertexCount()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    setBlending(false);
    glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    ++stats_.meshesDrawn;
}

// Unbinds the program and vertex array so that later GL code cannot change them by accident. The
// stats stay readable until the next begin or resetStats.
void Renderer::end() {
    glBindVertexArray(0);
    glUseProgram(0);
    setBlending(false);
    glFrontFace(GL_CW);
}

} // namespace engine
