/*
 * Ties the lock to one open descriptor: Acquire opens the file, tries the lock without blocking,
 * and hands the descriptor to the returned object, whose destructor closes it. The file itself
 * stays on disk; its presence alone locks nothing.
 */
#include "platform/store/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mivo {

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::string& folder, Outcome& outcome,
                                                        std::string& problem) {
    std::error_code ec;
    // The error is not looked at here: without the folder, the opens below fail and report it.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + kFileName;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game has ended.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // An existing lock file in a folder that went read-only still locks.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        problem = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            outcome = Outcome::HeldElsewhere;
            problem = "another Mivo Cats is already running with the data folder " + folder;
        } else {
            outcome = Outcome::Unavailable;
            problem = "cannot lock " + path + ": " + std::strerror(error);
        }
        return nullptr;
    }
    outcome = Outcome::Locked;
    problem.clear();
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing drops the lock
}

}  // namespace mivo
