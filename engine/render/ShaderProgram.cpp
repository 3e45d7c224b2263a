/*
 * Compiles one source text twice, as vertex and as fragment stage, and links the results into a
 * program. build() puts the new program in place only after linking succeeds, and uniform() caches
 * locations for the program now held.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"
#include "engine/render/GlHeaders.h"

#include <cstring>
#include <vector>

namespace engine {

namespace {

unsigned compileStage(std::string_view name, GLenum stage, const std::string& text) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so the log is a valid C string even when the driver reports no
        // text.
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
        Log::error(std::string("shader ") + std::string(name) + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   ": " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool currentContextIsGles() {
    // Without a current context glGetString gives null, which counts as not ES.
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v && std::strncmp(v, "OpenGL ES", 9) == 0;
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::build(std::string_view name, std::string_view source, std::string_view defines) {
    // GLSL wants #version ahead of any other code, so the header precedes the stage define and the
    // caller's defines.
    const std::string header = currentContextIsGles()
                                   ? "#version 300 es\nprecision highp float;\n"
                                   : "#version 330 core\n";
    const std::string body = std::string(defines) + std::string(source);
    unsigned vs = compileStage(name, GL_VERTEX_SHADER, header + "#define VERTEX\n" + body);
    unsigned fs = vs ? compileStage(name, GL_FRAGMENT_SHADER, header + "#define FRAGMENT\n" + body) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::error(std::string("shader ") + std::string(name) + " (link): " + log);
        glDeleteProgram(program);
        return false;
    }
    // Reached only on success, so a failed rebuild leaves the previous program usable.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    // Cached locations belong to the replaced program and may differ in the new one.
    uniforms_.clear();
    return true;
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::uniform(const char* name) const {
    auto it = uniforms_.find(name);
    // The key is the pointer, not the text, so a reused character buffer would return another
    // name's location. A missing uniform's -1 is cached too, and glUniform calls ignore it.
    if (it == uniforms_.end()) it = uniforms_.emplace(name, glGetUniformLocation(program_, name)).first;
    return it->second;
}

} // namespace engine
