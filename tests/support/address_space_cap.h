#pragma once

#include <algorithm>
#include <cstddef>
#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace kovalt::test {

/// Caps the address space a little above what the process uses, so that any large allocation fails. The sanitizers
/// reserve too much to be capped.
class AddressSpaceCap {
public:
    explicit AddressSpaceCap(std::size_t headroom = std::size_t{256} << 20) {
#ifdef __SANITIZE_ADDRESS__
        static_cast<void>(headroom);
#else
        getrlimit(RLIMIT_AS, &usual_);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t in_use = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE);
        const rlimit cap{std::min(in_use + static_cast<rlim_t>(headroom), usual_.rlim_max), usual_.rlim_max};
        capped_ = setrlimit(RLIMIT_AS, &cap) == 0;
#endif
    }
    ~AddressSpaceCap() {
        if (capped_) setrlimit(RLIMIT_AS, &usual_);
    }
    AddressSpaceCap(const AddressSpaceCap&) = delete;
    AddressSpaceCap& operator=(const AddressSpaceCap&) = delete;

private:
    rlimit usual_{};
    bool capped_ = false;
};

}  // namespace kovalt::test
