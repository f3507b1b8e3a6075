/*
 * Records each line, then calls the sinks directly, so write() returns only after they have run.
 */
#include "platform/log.h"

#include <algorithm>

#include "platform/recent.h"

namespace survexa {

void Log::write(LogLevel level, std::string_view line) {
    appendRecent(m_recent, std::string(line));
    for (auto& entry : m_sinks) entry.sink(level, line);
}

int Log::addSink(Sink sink) {
    m_sinks.push_back({m_nextId, std::move(sink)});
    return m_nextId++;
}

void Log::removeSink(int id) {
    std::erase_if(m_sinks, [id](const Entry& e) { return e.id == id; });
}

// The swap hands the lines over without copying them and leaves m_recent empty.
std::vector<std::string> Log::takeRecent() {
    std::vector<std::string> out;
    out.swap(m_recent);
    return out;
}

}  // namespace survexa
