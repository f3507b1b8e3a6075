#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace survexa {

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void FileLock::release() {
    if (m_fd >= 0) ::close(m_fd);  // closing the file lets go of its lock
    m_fd = -1;
}

Result<FileLock> FileLock::take(const std::string& path) {
    // O_NOFOLLOW: a link put in the lock file's place is not followed to a file elsewhere.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return Failure{std::string(std::strerror(errno))};
    // A lock of the open file itself (not of the process): a second take in the same process is
    // refused as one in another process is.
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) return Failure{std::string("held by another run")};
        return Failure{std::string(std::strerror(why))};
    }
    FileLock lock;
    lock.m_fd = fd;
    lock.m_path = path;
    return lock;
}

}  // namespace survexa
