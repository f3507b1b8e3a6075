/*
 * Reads a whole file into memory and replaces a whole file, reporting errors as values. Reading
 * checks type and size on the opened descriptor before allocating; writing builds a neighbouring
 * file and renames it last.
 */
#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace survexa {

Result<std::vector<unsigned char>> readFileBytes(const std::string& path, size_t limit) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure{std::string(std::strerror(errno))};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Failure{std::string("not a regular file")};
    }
    if (static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        return Failure{"larger than " + std::to_string(limit) + " bytes"};
    }
    std::vector<unsigned char> data(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < data.size()) {
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        // A signal that interrupts the read is no failure; the same stretch is asked for again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // A file that shrank after fstat yields fewer bytes than allocated; the unread tail is
    // dropped.
    data.resize(got);
    return data;
}

Status writeFileAtomically(const std::string& path, std::initializer_list<std::string_view> parts) {
    std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return Failure{std::string(std::strerror(errno))};
    bool written = true;
    for (std::string_view part : parts)
        written = written && std::fwrite(part.data(), 1, part.size(), file) == part.size();
    // The call stands before `&&` so that it runs even after a failed write; fclose below likewise
    // must run to free the handle.
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The reason is copied before std::remove can change errno.
        std::string why = std::strerror(errno);
        std::remove(temporary.c_str());
        return Failure{why};
    }
    return {};
}

}  // namespace survexa
