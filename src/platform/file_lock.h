#pragma once
// An advisory lock held on a file for as long as the lock lives, so that two runs of the program
// do not both write what the locked file stands for. The system lets go of it when the process
// ends, however it ends; a lock file left behind is taken again by the next run.
#include <string>

#include "platform/result.h"

namespace survexa {

class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on `path`, making the file if there is none, without waiting. The failure
    // is "held by another run" when another open lock holds it, else the system's reason.
    static Result<FileLock> take(const std::string& path);

    bool held() const { return m_fd >= 0; }
    const std::string& path() const { return m_path; }

private:
    void release();

    int m_fd = -1;
    std::string m_path;
};

}  // namespace survexa
