#pragma once
// Screen orientation and size. The phone's portrait size is the base; landscape-left swaps it.
#include "platform/math.h"

namespace survexa {

enum class Orientation { Portrait, LandscapeLeft };

class Screen {
public:
    void setBaseSize(int width, int height) {
        m_baseWidth = width;
        m_baseHeight = height;
    }
    void setOrientation(Orientation orientation) {
        if (orientation != m_orientation) ++m_changes;
        m_orientation = orientation;
    }
    Orientation orientation() const { return m_orientation; }
    int width() const { return m_orientation == Orientation::Portrait ? m_baseWidth : m_baseHeight; }
    int height() const { return m_orientation == Orientation::Portrait ? m_baseHeight : m_baseWidth; }
    Vec2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    // Counts orientation changes, so layouts know when to refresh.
    int changes() const { return m_changes; }

private:
    int m_baseWidth = 540;
    int m_baseHeight = 960;
    Orientation m_orientation = Orientation::Portrait;
    int m_changes = 0;
};

struct FrameTime {
    float deltaTime = 1.0f / 60.0f;  // duration of the last frame, seconds
    double time = 0.0;               // frame time summed since start
    long frameCount = 0;
};

}  // namespace survexa
