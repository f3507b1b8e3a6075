/*
 * Builds a shader program, from the cache's kept binary if it loads, otherwise by compiling and
 * linking the sources and handing the result to the cache. Failures throw after deleting the GL
 * objects made so far. A current GL context and resolved function pointers are needed throughout,
 * the destructor included.
 */
#include "render/gl_program.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/program_cache.h"

namespace survexa::render {
namespace {

// The driver's log of a shader or a program.
template <class GetLength, class GetLog>
std::string infoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // The extra zero byte ends the string even when the driver reports a length of 0.
    std::vector<char> log(static_cast<size_t>(std::max(length, 0)) + 1, 0);
    getLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum kind, const char* source, const char* label) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("GlProgram::GlProgram(): the ") + label + " " +
                                 (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource, const char* label, ProgramCache* cache) {
    if (cache) {
        m_program = cache->load(vertexSource, fragmentSource);
        // A load that gives 0 falls through to compiling.
        m_fromCache = m_program != 0;
        if (m_fromCache) return;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, label);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource, label);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the vertex shader has to be
        // deleted here.
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders alive until the program goes, so deleting them now only gives up
    // these handles.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("GlProgram::GlProgram(): the ") + label +
                                 " program does not link: " + log);
    }
    m_program = program;
    // Reached only after a successful link, so no failed program is stored.
    if (cache) cache->store(m_program, vertexSource, fragmentSource);
}

GlProgram::~GlProgram() {
    if (m_program) glDeleteProgram(m_program);
}

}  // namespace survexa::render
