#include "platform/SaveFolderLock.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

SaveFolderLock::SaveFolderLock(const std::string& folder) {
#ifndef __EMSCRIPTEN__
    if (folder.empty()) return;
    const std::string path = folder + "/" + kFileName;
    // Never through a link planted under the name; the file stays when the game ends (removing it
    // would let a third copy lock a new file while the second still holds the old one).
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd_ < 0) return;
    int locked;
    do locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) return;
    inUseElsewhere_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
#else
    (void)folder;
#endif
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_); // closing lets go of the lock
}
