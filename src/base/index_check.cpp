#include "base/index_check.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/error.h"

namespace kovalt {

void throw_out_of_range(std::int64_t index, std::int64_t size) {
    throw Error(fmt::format("Index {} is outside the range 1 to {}.", index, size));
}

void throw_length_mismatch(std::int64_t length, std::int64_t expected) {
    throw Error(fmt::format("A list of {} entries is given where {} are needed.", length, expected));
}

void abort_out_of_range(std::int64_t index, std::int64_t size) {
    fmt::print(stderr, "index {} is outside 1..{}\n", index, size);
    std::abort();
}

}  // namespace kovalt
