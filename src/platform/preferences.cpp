#include "platform/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/json_nesting.h"
#include "platform/log.h"
#include "platform/printable.h"

namespace survexa {
namespace fs = std::filesystem;

namespace {

// Nesting deeper than this is no preferences file; refusing it early keeps the parser's stack
// small.
constexpr int kMaxDepth = 64;

std::string timestamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// What one key adds to the file: `  "key": value,` and a line break, in the JSON text's escaping.
size_t entryCost(const std::string& key, const Preferences::Value& value) {
    using nlohmann::json;
    auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace).size(); };
    size_t v = std::holds_alternative<int>(value) ? text(std::get<int>(value)) : text(std::get<std::string>(value));
    return text(key) + v + 6;
}

// The size of the text serialize() makes: braces and a line break around the entries, the last
// without its comma.
size_t sizeOf(const std::map<std::string, Preferences::Value>& values) {
    size_t bytes = 3;
    for (const auto& [key, value] : values) bytes += entryCost(key, value);
    return bytes;
}

std::string reason(int error) { return std::strerror(error); }

// Reads a whole regular file opened as `fd`, up to `limit` bytes and one more (so that a larger
// file shows).
bool readAll(int fd, std::string& out, size_t limit) {
    out.clear();
    char buf[65536];
    while (out.size() <= limit) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// The file a save replaces: the path itself or, for a link, the file it points to, so that the
// link stays and its target is what changes. A link to a file that does not exist yet points
// into a folder that must exist. Fails with a reason when there is no such file.
Result<std::string> targetOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string target = resolved;
        std::free(resolved);
        return target;
    }
    // A dangling link: its text, relative to the link's folder, in a folder that exists.
    std::error_code ec;
    fs::path points = fs::read_symlink(path, ec);
    if (ec) return Failure{"a link that cannot be read (" + ec.message() + ")"};
    if (points.is_relative()) points = fs::path(path).parent_path() / points;
    struct stat pointed {};
    if (::lstat(points.c_str(), &pointed) == 0)
        return Failure{"a link to " + points.string() + ", which cannot be followed"};
    fs::path folder = fs::weakly_canonical(points.parent_path().empty() ? fs::path(".") : points.parent_path(), ec);
    if (ec || !fs::is_directory(folder, ec))
        return Failure{"a link into " + points.parent_path().string() + ", a folder that does not exist"};
    return (folder / points.filename()).string();
}

// The mode a new file gets: what the process's file creation mask leaves of 0666, read once
// (reading the mask means setting it).
mode_t newFileMode() {
    static const mode_t mode = [] {
        mode_t mask = ::umask(022);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

}  // namespace

std::string Preferences::serialize(const std::map<std::string, Value>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) j[key] = *i;
        else j[key] = std::get<std::string>(value);
    }
    return j.dump(2) + "\n";
}

Result<std::map<std::string, Preferences::Value>> Preferences::parse(const std::string& text) {
    if (text.size() > kMaxFileSize) return Failure{"larger than " + std::to_string(kMaxFileSize) + " bytes"};
    if (!jsonNestingWithin(text, kMaxDepth)) return Failure{"nested too deeply"};
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Failure{"not JSON"};
    if (!j.is_object()) return Failure{"not a JSON object"};
    std::map<std::string, Value> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // An unsigned number is one above the signed range (a signed read would wrap it).
        bool integer = v.is_number_integer() &&
                       (v.is_number_unsigned() ? v.get<unsigned long long>() <= INT32_MAX
                                               : v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX);
        if (integer) values[it.key()] = static_cast<int>(v.get<long long>());
        else if (v.is_string()) values[it.key()] = v.get<std::string>();
        else return Failure{"the value of \"" + it.key() + "\" is neither a 32-bit integer nor a string"};
    }
    return values;
}

void Preferences::warn(const std::string& line) const {
    // Paths and keys come from outside: no control code reaches the terminal.
    std::string shown = printable(line);
    if (m_log) m_log->warning(shown);
    else std::fprintf(stderr, "%s\n", shown.c_str());
}

void Preferences::moveAside(const std::string& why) {
    std::string aside = m_path + ".unreadable-" + timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = m_path + ".unreadable-" + timestamp() + "-" + std::to_string(n);
    fs::rename(m_path, aside, ec);
    if (ec)
        warn("preferences: " + m_path + " cannot be read (" + why + ") and could not be moved aside (" + ec.message() +
             "); starting with defaults");
    else
        warn("preferences: " + m_path + " cannot be read (" + why + "); kept as " + aside + ", starting with defaults");
}

// Temporary files of saves that never finished (the app was killed mid-save) are removed, as
// long as the process that wrote them is gone. Their names are `.NAME.tmp-PID-XXXXXX`.
void Preferences::removeStaleTemporaries() const {
    fs::path target(m_path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string rest = name.substr(prefix.size());
        std::string digits = rest.substr(0, rest.find('-'));
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t writer = static_cast<pid_t>(std::stol(digits));
        if (writer == ::getpid() || (::kill(writer, 0) == 0 || errno != ESRCH)) continue;
        // A link or a folder planted under such a name is removed as a name, never followed.
        std::error_code ignored;
        if (!it->is_directory(ignored) || it->is_symlink(ignored)) fs::remove(it->path(), ignored);
    }
}

void Preferences::load(const std::string& path) {
    m_path = path;
    m_values.clear();
    m_changes.clear();
    m_cleared = false;
    m_bytes = sizeOf(m_values);
    if (path.empty()) return;
    newFileMode();
    removeStaleTemporaries();
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        warn("preferences: " + path + " cannot be looked at (" + ec.message() + "); starting with defaults");
        return;
    }
    if (!fs::exists(status)) return;  // first run
    // Opened without waiting for a writer (a pipe put there meanwhile), and checked once open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    bool notAFile = false;
    if (fd < 0) {
        if (errno == ENOENT) return;
        if (fs::is_regular_file(status)) moveAside("cannot be opened: " + reason(errno));
        else notAFile = true;
    } else {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) notAFile = true;
        else if (static_cast<unsigned long long>(st.st_size) > kMaxFileSize) {
            ::close(fd);
            moveAside("larger than " + std::to_string(kMaxFileSize) + " bytes");
            return;
        } else {
            std::string text;
            bool read = readAll(fd, text, kMaxFileSize);
            int error = errno;
            ::close(fd);
            fd = -1;
            if (!read) {
                moveAside("a read failed: " + reason(error));
            } else if (auto parsed = parse(text); !parsed) {
                moveAside(parsed.error());
            } else {
                m_values = std::move(parsed).value();
            }
        }
        if (fd >= 0) ::close(fd);
    }
    if (notAFile) warn("preferences: " + path + " is not a regular file; starting with defaults");
    m_bytes = sizeOf(m_values);
}

int Preferences::getInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

std::string Preferences::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void Preferences::set(const std::string& key, Value value) {
    auto it = m_values.find(key);
    size_t bytes = m_bytes - (it == m_values.end() ? 0 : entryCost(key, it->second)) + entryCost(key, value);
    if (bytes > kMaxFileSize) {
        std::string shown = key.size() <= 40 ? key : key.substr(0, 40) + "...";
        warn("preferences: " + shown + " is not set: the preferences would be larger than " +
             std::to_string(kMaxFileSize) + " bytes, more than a later start reads");
        return;
    }
    m_bytes = bytes;
    m_changes[key] = value;
    m_values[key] = std::move(value);
}

void Preferences::setInt(const std::string& key, int value) { set(key, value); }

void Preferences::setString(const std::string& key, const std::string& value) { set(key, value); }

void Preferences::deleteKey(const std::string& key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_bytes -= entryCost(key, it->second);
    m_values.erase(it);
    m_changes[key] = std::nullopt;
}

void Preferences::clear() {
    m_values.clear();
    m_changes.clear();
    m_cleared = true;
    m_bytes = sizeOf(m_values);
}

bool Preferences::save() { return write(false); }

bool Preferences::saveAtExit() { return write(true); }

bool Preferences::write(bool atExit) {
    if (m_path.empty()) {
        m_changes.clear();
        m_cleared = false;
        return true;
    }
    const std::string outcome = atExit ? "; this run's changes are lost"
                                       : "; the values are kept and tried again at the next save";
    auto fail = [&](const std::string& what, int error) {
        warn("preferences: could not save " + m_path + " (" + what + (error ? ": " + reason(error) : "") + ")" +
             outcome);
        return false;
    };
    auto resolved = targetOf(m_path);
    if (!resolved) return fail("it is " + resolved.error(), 0);
    const std::string target = resolved.value();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail("it is not a regular file, and nothing is written there", 0);

    fs::path file(target);
    fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("create its folder", ec.value());

    // One save at a time on this folder, across processes: read, merge and rename under a lock.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return fail("open the folder", errno);
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }  // closing releases the lock
    } unlock{dir};
    while (::flock(dir, LOCK_EX) != 0)
        if (errno != EINTR) return fail("lock the folder", errno);

    // The file as it is now: another run may have saved since this one read it.
    std::map<std::string, Value> merged = m_values;
    bool exists = false;
    mode_t mode = newFileMode();
    int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return fail("read", errno);
    if (fd >= 0) {
        struct stat now {};
        if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
            ::close(fd);
            return fail("it is not a regular file, and nothing is written there", 0);
        }
        exists = true;
        st = now;
        mode = now.st_mode & 07777;
        std::string text;
        if (readAll(fd, text, kMaxFileSize))
            if (auto onDisk = parse(text)) merged = std::move(onDisk).value();
        ::close(fd);
        if (m_cleared) merged.clear();
        for (const auto& [key, change] : m_changes) {
            if (change) merged[key] = *change;
            else merged.erase(key);
        }
    }
    const std::string data = serialize(merged);
    if (data.size() > kMaxFileSize)
        return fail("it would be larger than " + std::to_string(kMaxFileSize) + " bytes, more than a later start reads",
                    0);

    // Made exclusively: a link or a file planted under a temporary name is never opened.
    const std::string name = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    std::string temp = (folder / name).string();
    fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return fail("create", errno);
    auto abandon = [&](const std::string& what) {
        int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(what, error);
    };
    // The file keeps its mode (and, saved by root, its owner).
    if (::fchmod(fd, mode) != 0) return abandon("set the mode");
    if (exists && ::geteuid() == 0 && (st.st_uid != 0 || st.st_gid != 0) && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        return abandon("set the owner");
    if (!writeAll(fd, data)) return abandon("write");
    if (::fsync(fd) != 0) return abandon("flush");
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("close");
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon("rename");
    ::fsync(dir);
    m_values = std::move(merged);
    m_bytes = sizeOf(m_values);
    m_changes.clear();
    m_cleared = false;
    ++m_saves;
    return true;
}

}  // namespace survexa
