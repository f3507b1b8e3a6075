#include "render/program_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "platform/folders.h"

namespace survexa::render {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'V', 'X', 'P', 'R', 'O', 'G', '2'};
// A program's binary is a few kilobytes; anything far larger is not one of ours.
constexpr uint32_t kMaxBinary = 16u << 20;

struct Header {
    char magic[8];
    uint64_t key;
    uint64_t checksum;  // of the key and the driver's bytes that follow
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

// The key is part of the checksum: another program's file under this key (copied or renamed
// here, its key patched) is refused before the driver sees it, even where the two programs'
// uniforms and inputs are alike and the interface check after linking could not tell them apart.
uint64_t checksumOf(uint64_t key, const std::vector<char>& bytes) {
    uint64_t hash = fnv1a(14695981039346656037ull, std::string_view(reinterpret_cast<const char*>(&key), sizeof key));
    return fnv1a(hash, std::string_view(bytes.data(), bytes.size()));
}

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

// A program's interface: its active uniforms and vertex inputs, each by name and GL type.
using Interface = std::set<std::pair<std::string, GLenum>>;

GLenum glslType(const std::string& name) {
    static const std::map<std::string, GLenum> kTypes{{"float", GL_FLOAT},
                                                      {"vec2", GL_FLOAT_VEC2},
                                                      {"vec3", GL_FLOAT_VEC3},
                                                      {"vec4", GL_FLOAT_VEC4},
                                                      {"int", GL_INT},
                                                      {"ivec2", GL_INT_VEC2},
                                                      {"ivec3", GL_INT_VEC3},
                                                      {"ivec4", GL_INT_VEC4},
                                                      {"uint", GL_UNSIGNED_INT},
                                                      {"bool", GL_BOOL},
                                                      {"mat2", GL_FLOAT_MAT2},
                                                      {"mat3", GL_FLOAT_MAT3},
                                                      {"mat4", GL_FLOAT_MAT4},
                                                      {"sampler2D", GL_SAMPLER_2D},
                                                      {"sampler3D", GL_SAMPLER_3D},
                                                      {"samplerCube", GL_SAMPLER_CUBE}};
    auto it = kTypes.find(name);
    return it == kTypes.end() ? 0 : it->second;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cursor over one line or statement, read without regular expressions: a shader's sources are
// read at every start, and std::regex took a millisecond of the first frame for them.
struct Reader {
    std::string_view text;
    size_t at = 0;

    bool done() const { return at >= text.size(); }
    void skipSpace() {
        while (!done() && isSpace(text[at])) ++at;
    }
    // Spaces of at least one character.
    bool space() {
        const size_t from = at;
        skipSpace();
        return at > from;
    }
    std::string_view word() {
        const size_t from = at;
        while (!done() && isWordChar(text[at])) ++at;
        return text.substr(from, at - from);
    }
    bool take(std::string_view s) {
        if (text.substr(at, s.size()) != s) return false;
        at += s.size();
        return true;
    }
    // An optional minus and one to nine digits.
    bool number(long& value) {
        const size_t from = at;
        take("-");
        const size_t digits = at;
        while (!done() && isDigit(text[at])) ++at;
        if (at == digits || at - digits > 9) {
            at = from;
            return false;
        }
        value = std::stol(std::string(text.substr(from, at - from)));
        return true;
    }
};

// `text` without the spaces at its ends.
std::string_view trimmed(std::string_view text) {
    size_t a = 0, b = text.size();
    while (a < b && isSpace(text[a])) ++a;
    while (b > a && isSpace(text[b - 1])) --b;
    return text.substr(a, b - a);
}

// The lines of `source` its preprocessor compiles: those of the branches of #if, #elif, #else,
// #ifdef and #ifndef not taken are dropped, with the names #define gives a number. A condition
// read as neither a name nor a name compared with a number leaves the source as it is (all its
// declarations then count, and a program whose branches drop some is not kept).
std::string compiledLines(std::string_view source) {
    std::map<std::string, long, std::less<>> defines;
    auto valueOf = [&](std::string_view word) {
        if (isDigit(word[0])) return word.size() < 10 ? std::stol(std::string(word)) : 0L;
        auto it = defines.find(word);
        return it == defines.end() ? 0L : it->second;
    };
    bool readable = true;
    // A name, or a name compared with a number (==, !=, >=, <=, > or <), and nothing more.
    auto holds = [&](std::string_view text) {
        Reader r{text};
        const std::string_view name = r.word();
        if (name.empty()) {
            readable = false;
            return true;
        }
        const long value = valueOf(name);
        if (r.done()) return value != 0;
        r.skipSpace();
        std::string_view op;
        for (std::string_view o : {"==", "!=", ">=", "<=", ">", "<"})
            if (r.take(o)) {
                op = o;
                break;
            }
        r.skipSpace();
        long than = 0;
        if (op.empty() || !r.number(than) || !r.done()) {
            readable = false;
            return true;
        }
        return op == "=="   ? value == than
               : op == "!=" ? value != than
               : op == ">=" ? value >= than
               : op == "<=" ? value <= than
               : op == ">"  ? value > than
                            : value < than;
    };
    struct Branch {
        bool outerKept, taken, kept;
    };
    std::vector<Branch> branches;
    auto kept = [&] { return branches.empty() || branches.back().kept; };
    std::string out;
    size_t at = 0;
    while (at < source.size() && readable) {
        size_t end = source.find('\n', at);
        if (end == std::string_view::npos) end = source.size();
        const std::string_view line = source.substr(at, end - at);
        at = end + 1;
        // A directive: spaces, '#', spaces, its name, then the rest without the spaces at its ends.
        Reader r{line};
        r.skipSpace();
        std::string_view name;
        if (r.take("#")) {
            r.skipSpace();
            name = r.word();
        }
        if (name.empty()) {
            if (kept()) out.append(line).append("\n");
            continue;
        }
        const std::string_view rest = trimmed(line.substr(r.at));
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            const bool outer = kept();
            const bool yes = name == "if" ? holds(rest) : (defines.count(rest) > 0) == (name == "ifdef");
            branches.push_back({outer, yes, outer && yes});
        } else if (name == "elif" || name == "else" || name == "endif") {
            if (branches.empty()) {
                readable = false;
            } else if (name == "endif") {
                branches.pop_back();
            } else {
                Branch& b = branches.back();
                const bool yes = !b.taken && (name == "else" || holds(rest));
                b.kept = b.outerKept && yes;
                b.taken = b.taken || yes;
            }
        } else if (name == "define" && kept()) {
            // A name, with a number after spaces or none (which defines it as 1).
            Reader d{rest};
            const std::string_view defined = d.word();
            long value = 1;
            if (!defined.empty() && (d.done() || (d.space() && d.number(value) && d.done())))
                defines[std::string(defined)] = value;
        } else if (kept()) {
            out.append(line).append("\n");
        }
    }
    return readable && branches.empty() ? out : std::string(source);
}

// A declaration at the start of `r`: spaces, an optional layout(...), `uniform` or `in`, an
// optional precision, a type and a name. Gives the kind, type and name, and leaves `r` after the
// name.
bool declaration(Reader& r, std::string_view& kind, std::string_view& type, std::string_view& name) {
    const size_t start = r.at;
    r.skipSpace();
    auto qualified = [&](Reader& q) {
        if (q.take("uniform")) kind = "uniform";
        else if (q.take("in")) kind = "in";
        else return false;
        if (!q.space()) return false;
        // With a precision first, else with the precision's word read as the type.
        for (bool precision : {true, false}) {
            Reader t = q;
            if (precision) {
                const std::string_view p = t.word();
                if ((p != "lowp" && p != "mediump" && p != "highp") || !t.space()) continue;
            }
            type = t.word();
            if (type.empty() || !t.space()) continue;
            name = t.word();
            if (name.empty()) continue;
            q = t;
            return true;
        }
        return false;
    };
    const size_t afterSpace = r.at;
    if (r.take("layout")) {
        Reader q = r;
        q.skipSpace();
        if (q.take("(")) {
            const size_t close = q.text.find(')', q.at);
            if (close != std::string_view::npos) {
                q.at = close + 1;
                q.skipSpace();
                if (qualified(q)) {
                    r = q;
                    return true;
                }
            }
        }
    }
    r.at = afterSpace;
    if (qualified(r)) return true;
    r.at = start;
    return false;
}

// What the sources declare: every `uniform` of both stages and every `in` of the vertex stage.
Interface declared(std::string_view vertexSource, std::string_view fragmentSource) {
    Interface out;
    auto scan = [&](std::string_view source, bool inputs) {
        // Comments say nothing about the interface; the lines are one run of statements.
        std::string text;
        const std::string lines = compiledLines(source);
        for (size_t at = 0; at < lines.size();) {
            size_t end = lines.find('\n', at);
            if (end == std::string::npos) end = lines.size();
            std::string_view line = std::string_view(lines).substr(at, end - at);
            line = line.substr(0, line.find("//"));
            text.append(line);
            if (end < lines.size()) text.push_back(';');
            at = end + 1;
        }
        // A declaration starts the text or follows a semicolon.
        Reader r{text};
        size_t from = 0;
        while (from <= text.size()) {
            r.at = from;
            std::string_view kind, type, name;
            if (declaration(r, kind, type, name)) {
                if (kind == "uniform" || inputs) out.insert({std::string(name), glslType(std::string(type))});
                from = r.at;
            }
            const size_t semicolon = text.find(';', from);
            if (semicolon == std::string::npos) break;
            from = semicolon + 1;
        }
    };
    scan(vertexSource, true);
    scan(fragmentSource, false);
    return out;
}

// What the linked program has.
Interface active(GLuint program) {
    Interface out;
    for (GLenum kind : {GL_ACTIVE_UNIFORMS, GL_ACTIVE_ATTRIBUTES}) {
        GLint count = 0;
        glGetProgramiv(program, kind, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256] = {0};
            GLsizei length = 0;
            GLint size = 0;
            GLenum type = 0;
            if (kind == GL_ACTIVE_UNIFORMS)
                glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            else glGetActiveAttrib(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
            std::string n(name, static_cast<size_t>(std::max(length, 0)));
            if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
            if (n.rfind("gl_", 0) == 0) continue;
            out.insert({n, type});
        }
    }
    return out;
}

// Whether the program has exactly the uniforms and inputs its sources declare (a declared type
// this file does not know matches any).
bool matches(const Interface& has, const Interface& wants) {
    if (has.size() != wants.size()) return false;
    for (const auto& want : wants) {
        // A named member, not a structured binding: clang before 16 (emscripten's) cannot
        // capture a binding in a lambda.
        const auto& name = want.first;
        auto it = std::find_if(has.begin(), has.end(), [&](const auto& e) { return e.first == name; });
        if (it == has.end() || (want.second != 0 && it->second != want.second)) return false;
    }
    return true;
}

bool readAll(int fd, char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::read(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

ProgramCache::ProgramCache(std::string folder) : m_folder(std::move(folder)) {}

std::string ProgramCache::defaultFolder() {
    std::string base = cacheFolder();
    return base.empty() ? base : base + "/survexa/programs";
}

std::string ProgramCache::prepareFolder(std::string& note) {
    note.clear();
    const std::string base = cacheFolder();
    if (base.empty()) return {};
    std::vector<std::string> folders{base};
    if (const char* driver = std::getenv("MESA_SHADER_CACHE_DIR"); driver && driver[0] == '/')
        folders.emplace_back(driver);
    for (const std::string& folder : folders) {
        int error = 0;
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string probe = folder + "/.survexa-probe-XXXXXX";
        int fd = ec ? -1 : ::mkostemp(probe.data(), O_CLOEXEC);
        if (ec) error = ec.value();
        else if (fd < 0) error = errno;
        else {
            // Room for the driver's index and a few entries, taken for real and given back.
            constexpr off_t kRoom = 2 << 20;
            error = ::posix_fallocate(fd, 0, kRoom);
            if (error == EOPNOTSUPP || error == EINVAL) {
                std::vector<char> bytes(64 << 10, 0);
                error = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0 ? 0 : errno;
            }
            ::close(fd);
            ::unlink(probe.c_str());
        }
        if (error == 0) continue;
        ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        ::setenv("MESA_GLSL_CACHE_DISABLE", "true", 1);
        note = "cache: " + folder + " cannot take a write (" + std::strerror(error) +
               "); starting without the kept programs and with the GL driver's shader cache off";
        return {};
    }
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
    // Only a regular file is read, and opening never waits (a pipe put there would block).
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    Header header{};
    std::vector<char> binary;
    bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                readAll(fd, reinterpret_cast<char*>(&header), sizeof header) &&
                std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key && header.length > 0 &&
                header.length <= kMaxBinary && static_cast<uint64_t>(st.st_size) == sizeof header + header.length;
    if (read) {
        binary.resize(header.length);
        read = readAll(fd, binary.data(), binary.size()) && checksumOf(key, binary) == header.checksum;
    }
    ::close(fd);
    if (!read) return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Another program's binary under this key links too: it must have this program's interface.
    if (!linked || !matches(active(program), declared(vertexSource, fragmentSource))) {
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
    binary.resize(static_cast<size_t>(written));
    // A program whose driver dropped a declared uniform or input would never pass the check at
    // load: it is not kept.
    if (!matches(active(program), declared(vertexSource, fragmentSource))) return;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = key;
    header.checksum = checksumOf(key, binary);
    header.format = format;
    header.length = static_cast<uint32_t>(written);

    // Written aside under a name of its own (made exclusively: nothing planted there is
    // followed) and renamed over, so that a start reading it at the same time sees the old
    // binary or the new one, never part of one.
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return;
    bool written_ = writeAll(fd, reinterpret_cast<const char*>(&header), sizeof header) &&
                    writeAll(fd, binary.data(), binary.size());
    if (::close(fd) != 0) written_ = false;
    if (!written_ || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

}  // namespace survexa::render
