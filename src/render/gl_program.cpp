#include "render/gl_program.h"

#include <stdexcept>
#include <vector>

#include "render/program_cache.h"

namespace survexa::render {
namespace {

GLuint compile(GLenum kind, const char* source, const char* label) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, 0);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string("GlProgram: the ") + label + " shader does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* label, ProgramCache* cache) {
    if (cache) {
        m_program = cache->load(vertexSource, fragmentSource);
        m_fromCache = m_program != 0;
        if (m_fromCache) return;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, label);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, label);
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(m_program, sizeof log - 1, nullptr, log);
        throw std::runtime_error(std::string("GlProgram: the ") + label + " program does not link: " + log);
    }
    if (cache) cache->store(m_program, vertexSource, fragmentSource);
}

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

GLint GlProgram::uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(m_program, name);
    m_uniforms.emplace(name, location);
    return location;
}

}  // namespace survexa::render
