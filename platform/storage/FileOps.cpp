/*
 * Hands each file operation straight to the system call behind it, with no retry, check or
 * message, so callers meet short writes and `EINTR` as the kernel gives them.
 */
#include "platform/storage/FileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

int FileOps::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileOps::Read(int fd, void* data, size_t size) { return ::read(fd, data, size); }

ssize_t FileOps::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }

int FileOps::Fsync(int fd) { return ::fsync(fd); }

int FileOps::Close(int fd) { return ::close(fd); }

int FileOps::Rename(const char* from, const char* to) { return std::rename(from, to); }

int FileOps::Unlink(const char* path) { return ::unlink(path); }

int FileOps::Mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }

int FileOps::Stat(const char* path, struct stat* info) { return ::stat(path, info); }

int FileOps::Fstat(int fd, struct stat* info) { return ::fstat(fd, info); }

FileOps& FileOps::System() {
    // Made on the first call, which C++ guards against two threads at once; with no data of its
    // own, one object can serve several stores and their threads.
    static FileOps system;
    return system;
}

}  // namespace engine
