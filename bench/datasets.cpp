#include <cstdio>
#include <memory>

#include <fmt/format.h>

#include "dataset/dataset.h"
#include "harness.h"
#include "platform/large_pages.h"
#include "support/matrices.h"

namespace kovalt::bench {
namespace {

tsmat large_network() { return test::random_network(5000, 0.01, test::Ties::directed, 1); }

void plain_read(const char* path, std::size_t count) {
    const auto cells = std::make_unique_for_overwrite<float[]>(count);
    prefer_large_pages(cells.get(), count * sizeof(float));  // as a matrix does
    std::FILE* file = std::fopen(path, "rb");
    keep(std::fread(cells.get(), sizeof(float), count, file));
    std::fclose(file);
}

void plain_write(const char* path, std::span<const float> cells) {
    std::FILE* file = std::fopen(path, "wb");
    std::fwrite(cells.data(), sizeof(float), cells.size(), file);
    std::fclose(file);
    sync_plainly(path);
}

const Job loading("load a 5,000 x 5,000 dataset", "plain read", 2, [] {
    save_dataset("large", large_network());
    return Measurement{seconds([] { keep(load_dataset("large")); }),
                       seconds([] { plain_read("large.##d", 5000 * 5000); })};
});

// Many small loads cost what their look-ups of files cost, beside the reads. A plain read of a file takes a look at
// its size, an open, a read and a close; a load of a dataset in the current folder adds a look at each name as its
// folder lists it, the looks at its marker and at its first file's pointer, and the looks after both opens that tell
// that the names still name the files: some seventeen calls against the yardstick's eight, and about twice its time.
// The limit leaves room for a busy machine, and none for a walk of each name from the root or a second look-up.
const Job small_loads("load 2,000 small datasets, 10 x 10", "plain reads of both files of each", 2.5, [] {
    constexpr int datasets = 50, rounds = 40;
    for (int k = 0; k < datasets; ++k) {
        save_dataset(fmt::format("small{}", k), test::random_network(10, 0.3, test::Ties::directed, k + 1));
    }
    return Measurement{seconds([] {
                           for (int round = 0; round < rounds; ++round) {
                               for (int k = 0; k < datasets; ++k) keep(load_dataset(fmt::format("small{}", k)));
                           }
                       }),
                       seconds([] {
                           for (int round = 0; round < rounds; ++round) {
                               for (int k = 0; k < datasets; ++k) {
                                   read_plainly(fmt::format("small{}.##h", k));
                                   read_plainly(fmt::format("small{}.##d", k));
                               }
                           }
                       })};
});

const Job saving("save a 5,000 x 5,000 dataset", "plain write", 2, [] {
    const tsmat m = large_network();
    // Each run writes a new file, so that neither side gains or loses by disposing of an old one.
    int run = 0;
    return Measurement{seconds([&] { save_dataset(std::to_string(++run), m); }),
                       seconds([&] { plain_write(std::to_string(++run).c_str(), m.cells()); })};
});

const Job replacing("save a 5,000 x 5,000 dataset over an old one", "plain write over an old file", 2, [] {
    const tsmat m = large_network();
    const auto save = [&] { save_dataset("large", m); };
    const auto write = [&] { plain_write("plain", m.cells()); };
    save();
    write();
    return Measurement{seconds(save), seconds(write)};
});

}  // namespace
}  // namespace kovalt::bench
