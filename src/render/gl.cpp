/*
 * Defines the renderer's OpenGL ES function pointers, null until loadGlFunctions fills them
 * through the caller's lookup, stopping at the first name it cannot resolve.
 */
#include "render/gl.h"

namespace survexa::render {

#define SURVEXA_GL_DEFINE(type, name) type name = nullptr;
SURVEXA_GL_FUNCTIONS(SURVEXA_GL_DEFINE)
#undef SURVEXA_GL_DEFINE

Status loadGlFunctions(void* (*lookup)(const char* name)) {
#define SURVEXA_GL_LOAD(type, name) \
    name = reinterpret_cast<type>(lookup(#name)); \
    if (!name) return Failure{"the OpenGL ES driver has no " #name};
    SURVEXA_GL_FUNCTIONS(SURVEXA_GL_LOAD)
#undef SURVEXA_GL_LOAD
    return {};
}

}  // namespace survexa::render
