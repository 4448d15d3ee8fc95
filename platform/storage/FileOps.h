#pragma once
/// The system calls a preference file store makes, behind one seam, so that a test can make a
/// write fail at a chosen step and see what a full disk or a crash halfway would leave.
/// Each call returns what the POSIX call of the same name returns and leaves `errno` set.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace engine {

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* data, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual int Mkdir(const char* path, mode_t mode);
    virtual int Stat(const char* path, struct stat* info);
    virtual int Fstat(int fd, struct stat* info);

    /// The real calls, shared by every store that was given no other.
    static FileOps& System();
};

}  // namespace engine
