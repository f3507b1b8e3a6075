#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace survexa {

enum class LogLevel { Info, Warning, Error };

// The app's log. Every line goes to each sink in the order they were added; the snapshot keeps
// its own list of the lines written since the previous snapshot.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void info(std::string_view line) { write(LogLevel::Info, line); }
    void warning(std::string_view line) { write(LogLevel::Warning, line); }
    void error(std::string_view line) { write(LogLevel::Error, line); }
    void write(LogLevel level, std::string_view line);

    int addSink(Sink sink);
    void removeSink(int id);

    // Lines since the last call, oldest first.
    std::vector<std::string> takeRecent();
    const std::vector<std::string>& recent() const { return m_recent; }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> m_sinks;
    std::vector<std::string> m_recent;
    int m_nextId = 1;
};

}  // namespace survexa
