#pragma once
// Persistent key-value preferences with integer and string values. Stored as one JSON object
// mapping each key to its value. A save writes only what this run changed, merged onto the file
// as it is at that moment under a lock on its folder, so that a value another run (a second
// instance, an edit) saved meanwhile survives. Every save is atomic: a temporary file made
// exclusively in the same folder, flushed, renamed over the old one, so a crash leaves either
// the old or the new file. Only regular files are read or written: a link is written through to
// its target, and the file keeps its mode.
#include <map>
#include <optional>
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
    // moved aside under a timestamped name with one warning, and the store starts empty. A path
    // that is no regular file (a folder, a device, a pipe) is left alone, and no save writes
    // over such a path.
    void load(const std::string& path);
    const std::string& path() const { return m_path; }

    int getInt(const std::string& key, int defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool hasKey(const std::string& key) const { return m_values.count(key) != 0; }
    // A value that would make the file larger than the reader takes is refused with one warning.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void clear();

    // Writes this run's changes now. On failure logs one warning, keeps the values (a later
    // save tries again) and returns false.
    bool save();
    // The save at the end of a run: as save(), but a failure says that the changes are lost.
    bool saveAtExit();
    // Unsaved changes exist.
    bool dirty() const { return m_cleared || !m_changes.empty(); }
    int saveCount() const { return m_saves; }

    const std::map<std::string, Value>& values() const { return m_values; }

    // The JSON text for a store, and the reverse (a failure on any defect, saying which).
    static std::string serialize(const std::map<std::string, Value>& values);
    static Result<std::map<std::string, Value>> parse(const std::string& text);

    // Largest file read (and so written), in bytes.
    static constexpr size_t kMaxFileSize = 1 << 20;

private:
    bool write(bool atExit);
    void set(const std::string& key, Value value);
    void warn(const std::string& line) const;
    void moveAside(const std::string& why);
    void removeStaleTemporaries() const;

    Log* m_log = nullptr;
    std::string m_path;
    std::map<std::string, Value> m_values;
    // What this run changed since its last save: a value, or nothing for a deleted key.
    std::map<std::string, std::optional<Value>> m_changes;
    bool m_cleared = false;  // every key was deleted first
    size_t m_bytes = 3;      // at most the size of the file that m_values makes
    int m_saves = 0;
};

}  // namespace survexa
