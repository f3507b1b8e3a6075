# Read at the end of project() in the browser build (CMAKE_PROJECT_INCLUDE, set by `./dev web`):
# makes the host's header-only packages and the browser's SDL2 visible to emscripten without
# letting the host's C library headers shadow emscripten's own.
#   -DSURVEXA_WEB_SDL2=<folder where web/sdl2.sh installed SDL2>
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web_project.cmake is for the emscripten toolchain")
endif()

# The host's /usr/include holds glibc's headers, which break emscripten's libc when searched;
# the imported targets of nlohmann_json and CLI11 name it. Listed as implicit, CMake leaves it off,
# and a folder of links to the header-only packages takes its place.
list(APPEND CMAKE_C_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
list(APPEND CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES /usr/include)
set(SURVEXA_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${SURVEXA_WEB_HEADERS})
foreach(package glm stb nlohmann CLI)
  if(NOT EXISTS ${SURVEXA_WEB_HEADERS}/${package})
    file(CREATE_LINK /usr/include/${package} ${SURVEXA_WEB_HEADERS}/${package} SYMBOLIC)
  endif()
endforeach()
include_directories(SYSTEM ${SURVEXA_WEB_HEADERS})
set(STB_INCLUDE_DIR ${SURVEXA_WEB_HEADERS} CACHE PATH "stb headers" FORCE)
set(GLM_INCLUDE_DIR ${SURVEXA_WEB_HEADERS} CACHE PATH "glm headers" FORCE)
set(nlohmann_json_DIR /usr/share/cmake/nlohmann_json CACHE PATH "" FORCE)
set(CLI11_DIR /usr/share/cmake/CLI11 CACHE PATH "" FORCE)

# Debian's stb is a host library: its implementation is compiled here for the browser.
set(STB_LIBRARY survexa_web_stb CACHE STRING "stb for the browser" FORCE)
add_library(survexa_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/../web/stb.c)
target_include_directories(survexa_web_stb PRIVATE ${SURVEXA_WEB_HEADERS})

# SDL2 built for the browser from the distribution's source package (web/sdl2.sh).
if(NOT SURVEXA_WEB_SDL2 OR NOT EXISTS ${SURVEXA_WEB_SDL2}/lib/libSDL2.a)
  message(FATAL_ERROR "SURVEXA_WEB_SDL2 must name the folder web/sdl2.sh installed SDL2 into")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${SURVEXA_WEB_SDL2}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
add_link_options(-L${SURVEXA_WEB_SDL2}/lib)

# C++ exceptions stay on: a bad option or a broken file ends with its one line, not an abort.
add_compile_options(-fexceptions)
# emscripten's clang finds the coroutine support under std::experimental and says it is leaving.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)
