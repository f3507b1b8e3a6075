#pragma once
// Linked shader programs kept on disk as the GL driver's own binaries, so that a later start
// links each from its binary instead of compiling it. The first compile of a process sets up the
// driver's GLSL compiler, about 10 ms of a software rasterizer's first frame. A binary is kept
// per driver (vendor, device, version) and per pair of sources; one the driver refuses (a newer
// driver, a damaged file) is compiled again from the sources and replaced.
#include <cstdint>
#include <string>
#include <string_view>

#include "render/gl.h"

namespace survexa::render {

class ProgramCache {
public:
    // `folder` holds the binaries; empty keeps none (every program is compiled).
    explicit ProgramCache(std::string folder = {});

    // $XDG_CACHE_HOME/survexa/programs, or ~/.cache/survexa/programs.
    static std::string defaultFolder();
    // The folder for the programs of a run, checked before its GL context is made: where the
    // cache's disk cannot take a write now (full, read-only), the GL driver's own shader cache
    // would crash in its thread (it maps files it cannot grow). It is turned off then (through
    // the driver's environment), the programs are not kept (empty folder), and `note` says so
    // in one line to log.
    static std::string prepareFolder(std::string& note);

    // A program linked from the binary kept for these sources, or 0 when there is none the
    // driver takes. Needs a current context.
    GLuint load(std::string_view vertexSource, std::string_view fragmentSource);
    // Keeps the linked program's binary for these sources. A folder that cannot be written
    // leaves the program uncached, which costs only the compile of a later start.
    void store(GLuint program, std::string_view vertexSource, std::string_view fragmentSource);

    // Where the binary for these sources is kept (empty without a folder).
    std::string pathFor(std::string_view vertexSource, std::string_view fragmentSource);

private:
    uint64_t keyOf(std::string_view vertexSource, std::string_view fragmentSource);
    std::string pathOf(uint64_t key) const;
    std::string m_folder;
    std::string m_driver;  // vendor, device and version, read at the first use
};

}  // namespace survexa::render
