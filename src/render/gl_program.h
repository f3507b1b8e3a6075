#pragma once
// A compiled and linked shader program with cached uniform locations.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace survexa::render {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const char* vertexSource, const char* fragmentSource, const char* label);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(m_program); }
    GLint uniform(const char* name);
    bool valid() const { return m_program != 0; }

private:
    GLuint m_program = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};

}  // namespace survexa::render
