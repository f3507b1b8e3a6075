#include "platform/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log.h"

namespace survexa {
namespace fs = std::filesystem;

namespace {

// Nesting deeper than this is no preferences file; refusing it early keeps the parser's stack
// small.
constexpr int kMaxDepth = 64;

bool nestingWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > limit) return false;
        } else if (c == '}' || c == ']') --depth;
    }
    return true;
}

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
    if (!nestingWithin(text, kMaxDepth)) return Failure{"nested too deeply"};
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return Failure{"not JSON"};
    if (!j.is_object()) return Failure{"not a JSON object"};
    std::map<std::string, Value> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
            values[it.key()] = static_cast<int>(v.get<long long>());
        else if (v.is_string()) values[it.key()] = v.get<std::string>();
        else return Failure{"the value of \"" + it.key() + "\" is neither an integer nor a string"};
    }
    return values;
}

void Preferences::warn(const std::string& line) const {
    if (m_log) m_log->warning(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

void Preferences::moveAside(const std::string& why) {
    std::string aside = m_path + ".unreadable-" + timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = m_path + ".unreadable-" + timestamp() + "-" + std::to_string(n);
    fs::rename(m_path, aside, ec);
    if (ec)
        warn("preferences: " + m_path + " cannot be read (" + why + ") and could not be moved aside (" + ec.message() +
             "); starting with defaults");
    else
        warn("preferences: " + m_path + " cannot be read (" + why + "); kept as " + aside + ", starting with defaults");
}

// Temporary files of saves that never finished (the app was killed mid-save) are removed, as
// long as the process that wrote them is gone.
void Preferences::removeStaleTemporaries() const {
    fs::path target(m_path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t writer = static_cast<pid_t>(std::stol(digits));
        if (writer == ::getpid() || (::kill(writer, 0) == 0 || errno != ESRCH)) continue;
        std::error_code ignored;
        fs::remove(it->path(), ignored);
    }
}

void Preferences::load(const std::string& path) {
    m_path = path;
    m_values.clear();
    m_dirty = false;
    if (path.empty()) return;
    removeStaleTemporaries();
    std::error_code ec;
    auto status = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        warn("preferences: " + path + " cannot be looked at (" + ec.message() + "); starting with defaults");
        return;
    }
    if (!fs::exists(status)) return;  // first run
    if (!fs::is_regular_file(status)) {
        warn("preferences: " + path + " is not a regular file; starting with defaults");
        return;
    }
    auto size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileSize) {
        moveAside("larger than " + std::to_string(kMaxFileSize) + " bytes");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        moveAside(std::string("cannot be opened: ") + std::strerror(errno));
        return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        moveAside("a read failed");
        return;
    }
    auto parsed = parse(buffer.str());
    if (!parsed) {
        m_values.clear();
        moveAside(parsed.error());
        return;
    }
    m_values = std::move(parsed).value();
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

void Preferences::setInt(const std::string& key, int value) {
    m_values[key] = value;
    m_dirty = true;
}

void Preferences::setString(const std::string& key, const std::string& value) {
    m_values[key] = value;
    m_dirty = true;
}

void Preferences::deleteKey(const std::string& key) {
    if (m_values.erase(key)) m_dirty = true;
}

void Preferences::clear() {
    m_values.clear();
    m_dirty = true;
}

bool Preferences::save() {
    if (m_path.empty()) {
        m_dirty = false;
        return true;
    }
    std::error_code ec;
    fs::path target(m_path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()))).string();
    std::string data = serialize(m_values);

    auto fail = [&](const std::string& what) {
        int saved = errno;
        ::unlink(temp.c_str());
        warn("preferences: could not save " + m_path + " (" + what + ": " + std::strerror(saved) +
             "); the values are kept and saved next time");
        return false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create");
    if (!writeAll(fd, data)) {
        ::close(fd);
        return fail("write");
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("flush");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(temp.c_str(), m_path.c_str()) != 0) return fail("rename");
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    m_dirty = false;
    ++m_saves;
    return true;
}

}  // namespace survexa
