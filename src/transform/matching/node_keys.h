#pragma once

#include <string>
#include <vector>

#include "core/value_index.h"
#include "dataset/dataset.h"

namespace kovalt {

/// The datasets of a list that can be read, each with its first matrix; the others are named in the log's warnings.
struct ListedNetwork {
    /// Its line in the list, from 1.
    int line;
    std::string name;
    tsmat network;
};

/// Reads the listed datasets. One that is absent or unreadable is left out, with a line "WARNING:" that says so.
template <class Log>
std::vector<ListedNetwork> read_listed(const std::vector<std::string>& names, Log& log) {
    std::vector<ListedNetwork> read;
    for (std::size_t i = 0; i < names.size(); ++i) {
        try {
            read.push_back({static_cast<int>(i) + 1, names[i], load_dataset(names[i])});
        } catch (const FileError& failure) {
            log.println("WARNING: {} is left out: {}", names[i], failure.what());
        }
    }
    return read;
}

/// A node's key across datasets: its row label, or the dataset's file name, "-" and its number when it has none,
/// so that unlabelled datasets share no node.
std::string node_key(const tsmat& network, const std::string& file, int j);

}  // namespace kovalt
