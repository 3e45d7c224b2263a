#pragma once
// A linked GLSL program built from one source holding both stages, for desktop core or ES contexts.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // `source` holds both stages; VERTEX or FRAGMENT is defined for each, and `defines` is prepended
    // (e.g. "#define INSTANCED\n"). Errors go to the log; false when compiling or linking fails.
    bool build(std::string_view name, std::string_view source, std::string_view defines = {});
    void use() const;
    // Location of a uniform, looked up once per name (pass string literals).
    int uniform(const char* name) const;
    unsigned id() const { return program_; }

private:
    unsigned program_ = 0;
    mutable std::unordered_map<const char*, int> uniforms_;
};

// True when the current context is OpenGL ES (the shader header and a few formats differ).
bool currentContextIsGles();

} // namespace engine
