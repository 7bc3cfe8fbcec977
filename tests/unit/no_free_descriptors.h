#pragma once
// While it lives, every file descriptor is taken, so the next open() fails with "Too many
// open files": a read failure that even root cannot get around, for the paths that must
// report one.

#include "store/store_error.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rw::test {

class NoFreeDescriptors {
public:
    NoFreeDescriptors()
    {
        // UndefinedBehaviorSanitizer checks the type of a caught exception through a pipe the
        // first time it sees it: have it do so while descriptors are still free.
        try {
            throw StoreError("before the descriptors are taken");
        } catch (const StoreError& e) {
            try {
                throw;
            } catch (const std::exception& again) {
                m_warmUp = std::string(e.what()) + again.what();
            }
        }
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit low = m_saved;
        low.rlim_cur = 256;  // keeps the loop below short
        ::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            m_taken.push_back(fd);
    }
    ~NoFreeDescriptors()
    {
        for (const int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;

private:
    std::string m_warmUp;
    rlimit m_saved{};
    std::vector<int> m_taken;
};

}  // namespace rw::test
