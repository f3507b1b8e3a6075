#include <cstdlib>  // defines __GLIBC__ on glibc

#include "app/app.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__EMSCRIPTEN__)
#include <sys/stat.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Large buffers (decoded pictures and their levels, mesh uploads) each get a mapping of their
    // own that goes back to the system when freed. glibc otherwise raises this threshold after the
    // first such buffer is freed, and later ones stay in the heap, keeping the peak high.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // The software rasterizer takes and frees tens of blocks of 64 KiB for every frame it draws.
    // With the default trim threshold each frame's last free handed the top of the heap back to
    // the system and the next frame faulted it in again, page by page: about a tenth of the CPU
    // time of a turning instrument's frame. The heap now keeps up to 8 MiB free at its top and
    // grows 4 MiB at a time.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TOP_PAD, 4 * 1024 * 1024);
#endif
#if defined(__EMSCRIPTEN__)
    // emscripten's file system starts with a umask of 0777, under which every file the program
    // makes (the preferences) would be unreadable to itself; 022 is what a shell gives a program.
    ::umask(022);
#endif
    return survexa::runApp(argc, argv);
}
