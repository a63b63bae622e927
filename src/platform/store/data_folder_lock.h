#pragma once
// One running game per data folder. Two games writing one store would each keep
// their own picture of the progress in memory and overwrite the other's best
// scores and unlocks; so the second game to start is refused before it opens
// the store, and the player is told which folder is taken.
//
// The lock is an advisory lock (flock) on "<folder>/mivocats.lock", held while
// this object lives. The system drops it when the process ends in any way, a
// kill included, so a crashed game never leaves the folder locked.

#include <memory>
#include <string>

namespace mivo {

class DataFolderLock {
public:
    enum class Outcome {
        Locked,        // this process now owns the folder
        HeldElsewhere, // another running game owns it
        Unavailable,   // no lock file can be made there (the folder is not writable, ...)
    };

    // Takes the lock on `folder` (created when missing) without waiting. On
    // HeldElsewhere and Unavailable `problem` says what happened; the lock
    // object is returned only for Locked.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, Outcome& outcome,
                                                   std::string& problem);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "mivocats.lock";

private:
    explicit DataFolderLock(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace mivo
