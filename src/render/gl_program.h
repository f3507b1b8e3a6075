#pragma once
// A compiled and linked shader program; linked from the binary a program cache keeps for its
// sources when there is one.
#include "render/gl.h"

namespace survexa::render {

class ProgramCache;

class GlProgram {
public:
    GlProgram() = default;
    // Throws std::runtime_error with the driver's log when a shader does not compile or the
    // program does not link; nothing of it is left in the driver then.
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* label, ProgramCache* cache = nullptr);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(m_program); }
    // The location of a uniform, asked of the driver: resolve each once, when the program is made.
    // A name the program does not use gives -1, which the glUniform calls ignore.
    GLint uniformLocation(const char* name) const { return glGetUniformLocation(m_program, name); }
    bool valid() const { return m_program != 0; }
    // Whether it was linked from a kept binary rather than compiled.
    bool fromCache() const { return m_fromCache; }

private:
    GLuint m_program = 0;
    bool m_fromCache = false;
};

}  // namespace survexa::render
