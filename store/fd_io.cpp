#include "store/fd_io.h"

#include "store/store_error.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace rw {

void failOnFile(const std::string& what, const std::filesystem::path& p)
{
    throw StoreError(what + " \"" + p.string() + "\": " + std::strerror(errno));
}

void writeAllAt(int fd, std::string_view bytes, off_t offset, const std::filesystem::path& p)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failOnFile("Cannot write", p);
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace rw
