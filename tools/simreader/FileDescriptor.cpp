#include "FileDescriptor.h"

#include <unistd.h>

#include <utility>

namespace simreader {

FileDescriptor::~FileDescriptor() { Reset(); }

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Reset(std::exchange(other.m_fd, -1));
    }
    return *this;
}

void FileDescriptor::Reset(int fd) noexcept {
    if (m_fd >= 0) {
        // Not retried on EINTR: Linux releases the descriptor even then.
        ::close(m_fd);
    }
    m_fd = fd;
}

} // namespace simreader
