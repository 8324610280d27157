#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/datatype.h"
#include "support/sandbox.h"

// Dataset files spelled out by hand, independently of the code that writes them.

namespace kovalt::test {

template <class T>
std::string stored(std::initializer_list<T> values) {
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(T)};
}
template <class T>
std::string stored(const std::vector<T>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)};
}

/// A pair of files of version 6404, without title or labels.
inline void write_raw_dataset(const std::string& name, datatype dt, int nr, int nc, int nm, const std::string& data) {
    write_bytes(name + ".##h", "\5V6404" + stored<std::uint16_t>({24, 3, 5, 3, 3}) + stored({dt}) +
                                   stored<std::int16_t>({3}) + stored({nc, nr, nm}) + std::string(4, '\0'));
    write_bytes(name + ".##d", data);
}

/// A dataset as Reshape to fewer cells used to leave it: a header announcing nr x nc x nm single cells over the whole
/// data file of its input, here the cells 1, 2, ..., held, so that the surplus ones follow those announced.
inline void write_reshaped_to_fewer(const std::string& name, int nr, int nc, int nm, int held) {
    std::string data;
    for (int cell = 1; cell <= held; ++cell) data += stored({static_cast<float>(cell)});
    write_raw_dataset(name, datatype::singledt, nr, nc, nm, data);
}

/// A ring of n nodes, each tied both ways to the next, stored as bytes: a dense file that a command reading only the
/// ties holds in a small part of the room its cells would take as singles.
inline void write_byte_ring(const std::string& name, int n) {
    const auto size = static_cast<std::size_t>(n);
    std::string cells(size * size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        cells[i * size + (i + 1) % size] = cells[i * size + (i + size - 1) % size] = 1;
    write_raw_dataset(name, datatype::bytedt, n, n, 1, cells);
}

}  // namespace kovalt::test
