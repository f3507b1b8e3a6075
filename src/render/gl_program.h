#pragma once
// A compiled and linked shader program with cached uniform locations; linked from the binary a
// program cache keeps for its sources when there is one.
#include "render/gl.h"

#include <string>
#include <unordered_map>

namespace survexa::render {

class ProgramCache;

class GlProgram {
public:
    GlProgram() = default;
    // Throws std::runtime_error with the driver's log when a shader does not compile or link.
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* label, ProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(m_program); }
    GLint uniform(const char* name);
    bool valid() const { return m_program != 0; }
    // Whether it was linked from a kept binary rather than compiled.
    bool fromCache() const { return m_fromCache; }

private:
    GLuint m_program = 0;
    bool m_fromCache = false;
    std::unordered_map<std::string, GLint> m_uniforms;
};

}  // namespace survexa::render
