#pragma once
// The thread count of a software rasterizer, fitted to the size of the frames it draws.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace survexa::render {

// The software rasterizer (llvmpipe) shares each frame out among as many threads as the machine
// has cores, up to 16. A phone-sized frame is too small for that many: each thread's part in
// every draw's setup and every hand-over costs more CPU than the threads save in wall time. At
// 540x960 on 15 cores the menu's turning instrument took 17 ms of CPU a frame with 15 threads
// and 10 ms with 3, and the telescope view in motion 34 ms and 26 ms, while the frame stayed well
// under a display refresh. In a window at 60 frames a second, the finish screen's turning
// instrument took about 9 % less CPU with 2 threads than with 3, still at 60 frames a second.
// So the rasterizer gets one thread for each 259,200 pixels of the frame (2 at 540x960, 8 at
// 1080x1920), 2 at least, and never more than the machine's `cores` (0: not known), unless
// whoever runs the program chose a count (LP_NUM_THREADS set). The driver reads it when the
// first GL context is made, so this is called before the window is; a GPU's driver ignores it.
inline int rasterizerThreadsFor(int width, int height, unsigned cores) {
    const long long pixels = static_cast<long long>(std::max(width, 0)) * std::max(height, 0);
    const long long wanted = std::clamp<long long>((pixels + 129'600) / 259'200, 2, 16);
    return static_cast<int>(cores > 0 ? std::min<long long>(wanted, cores) : wanted);
}

inline void fitRasterizerThreads(int width, int height) {
#if !defined(__EMSCRIPTEN__)
    if (std::getenv("LP_NUM_THREADS")) return;
    setenv("LP_NUM_THREADS",
           std::to_string(rasterizerThreadsFor(width, height, std::thread::hardware_concurrency())).c_str(), 0);
#else
    (void)width, (void)height;
#endif
}

}  // namespace survexa::render
