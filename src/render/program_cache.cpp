#include "render/program_cache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace survexa::render {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'V', 'X', 'P', 'R', 'O', 'G', '1'};
// A program's binary is a few kilobytes; anything far larger is not one of ours.
constexpr uint32_t kMaxBinary = 16u << 20;

struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t length;
};

uint64_t fnv1a(uint64_t hash, std::string_view text) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    hash ^= 0xff;
    hash *= 1099511628211ull;
    return hash;
}

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace

ProgramCache::ProgramCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ProgramCache::defaultFolder() {
#ifdef __EMSCRIPTEN__
    return {};  // WebGL hands out no program binaries: the cache is off in a page
#endif
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.cache";
    else return {};
    return base + "/survexa/programs";
}

uint64_t ProgramCache::keyOf(std::string_view vertexSource, std::string_view fragmentSource) {
    if (m_driver.empty()) m_driver = glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION);
    uint64_t hash = 14695981039346656037ull;
    hash = fnv1a(hash, m_driver);
    hash = fnv1a(hash, vertexSource);
    return fnv1a(hash, fragmentSource);
}

std::string ProgramCache::pathFor(std::string_view vertexSource, std::string_view fragmentSource) {
    return m_folder.empty() ? std::string() : pathOf(keyOf(vertexSource, fragmentSource));
}

std::string ProgramCache::pathOf(uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return (fs::path(m_folder) / name).string();
}

GLuint ProgramCache::load(std::string_view vertexSource, std::string_view fragmentSource) {
    if (m_folder.empty()) return 0;
    const uint64_t key = keyOf(vertexSource, fragmentSource);
    const std::string path = pathOf(key);
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return 0;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.key != key || header.length == 0 ||
        header.length > kMaxBinary)
        return 0;
    std::vector<char> binary(header.length);
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size()))) return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void ProgramCache::store(GLuint program, std::string_view vertexSource, std::string_view fragmentSource) {
    if (m_folder.empty()) return;
    const uint64_t key = keyOf(vertexSource, fragmentSource);
    const std::string path = pathOf(key);
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.format = format;
    header.length = static_cast<uint32_t>(written);

    // Written aside and renamed over, so that a start reading it at the same time sees the
    // old binary or the new one, never part of one.
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    std::string temp = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(binary.data(), written);
        if (!out) {
            out.close();
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

}  // namespace survexa::render
