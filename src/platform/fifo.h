#pragma once
// A first-in first-out queue over a vector that keeps its room: once drained it starts again at
// the front, so a steady stream of events (a finger moving every frame) allocates nothing.
// std::deque frees and takes a block every few dozen elements.
#include <cstddef>
#include <vector>

namespace survexa {

template <typename T>
class Fifo {
public:
    void push_back(const T& item) { m_items.push_back(item); }
    bool empty() const { return m_head == m_items.size(); }
    std::size_t size() const { return m_items.size() - m_head; }
    const T& front() const { return m_items[m_head]; }
    void pop_front() {
        if (++m_head == m_items.size()) {
            clear();
        } else if (m_head >= kCompactAfter && m_head * 2 >= m_items.size()) {
            // A queue that never drains moves its live part to the front instead of growing.
            m_items.erase(m_items.begin(), m_items.begin() + static_cast<std::ptrdiff_t>(m_head));
            m_head = 0;
        }
    }
    void clear() {
        m_items.clear();
        m_head = 0;
    }

private:
    static constexpr std::size_t kCompactAfter = 64;
    std::vector<T> m_items;
    std::size_t m_head = 0;
};

}  // namespace survexa
