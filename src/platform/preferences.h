#pragma once
// Persistent key-value preferences with integer and string values. Stored as one JSON object
// mapping each key to its value; every save is atomic (temporary file in the same folder,
// flushed, renamed over the old one), so a crash leaves either the old or the new file.
#include <map>
#include <string>
#include <variant>

#include "platform/result.h"

namespace survexa {

class Log;

class Preferences {
public:
    using Value = std::variant<int, std::string>;

    explicit Preferences(Log* log = nullptr) : m_log(log) {}
    void setLog(Log* log) { m_log = log; }

    // Reads the file. A missing file is an empty store; a file that cannot be read or parsed is
    // moved aside under a timestamped name with one warning, and the store starts empty.
    void load(const std::string& path);
    const std::string& path() const { return m_path; }

    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void clear();

    // Writes the file now. On failure logs one warning, keeps the values and returns false.
    bool save();
    // Unsaved changes exist.
    bool dirty() const { return m_dirty; }
    int saveCount() const { return m_saves; }

    const std::map<std::string, Value>& values() const { return m_values; }

    // The JSON text for a store, and the reverse (a failure on any defect, saying which).
    static std::string serialize(const std::map<std::string, Value>& values);
    static Result<std::map<std::string, Value>> parse(const std::string& text);

    // Largest file read, in bytes.
    static constexpr size_t kMaxFileSize = 1 << 20;

private:
    void warn(const std::string& line) const;
    void moveAside(const std::string& why);
    void removeStaleTemporaries() const;

    Log* m_log = nullptr;
    std::string m_path;
    std::map<std::string, Value> m_values;
    bool m_dirty = false;
    int m_saves = 0;
};

}  // namespace survexa
