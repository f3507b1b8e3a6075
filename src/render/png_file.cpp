#include "render/png_file.h"

#include <fcntl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace survexa::render {
namespace {

void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

Status writePngFile(const std::string& path, int width, int height, const unsigned char* rgba) {
    // Light compression: screenshots are written often (tests, the demo) and read once.
    stbi_write_png_compression_level = 3;
    stbi_write_force_png_filter = 1;  // one filter for every row instead of trying all five
    std::string png;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba, width * 4) || png.empty())
        return Failure{"the picture could not be encoded"};
    // Written in place (a path naming a device is written to, never replaced); a file this call
    // made is removed again when it could not be written whole.
    bool made = true;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        made = false;
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    auto fail = [&](const char* what) -> Status {
        return Failure{std::string("cannot ") + what + " " + path + ": " + std::strerror(errno)};
    };
    if (fd < 0) return fail("create");
    const char* p = png.data();
    size_t left = png.size();
    bool ok = true;
    while (left > 0 && ok) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    int error = errno;
    struct stat st {};
    bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && regular && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok) return {};
    if (made && regular) ::unlink(path.c_str());
    errno = error;
    return fail("write");
}

}  // namespace survexa::render
