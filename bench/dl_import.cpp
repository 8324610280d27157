/*
 * Times the import of a DL edge list at two sizes, writing ties.txt before the clock starts. The
 * smaller import is set against a plain scan and write, the larger against the smaller.
 */
#include <fstream>
#include <random>

#include "formats/dl/import.h"
#include "harness.h"

namespace kovalt::bench {
namespace {

constexpr int nodes = 5000;

void write_edge_list(int ties) {
    // The fixed seed and mt19937's standard-defined sequence make the file the same in every run.
    std::mt19937 random(1);
    TextWriter file("ties.txt");
    file.println("dl n={} format=edgelist1\nlabels embedded\ndata:", nodes);
    for (int tie = 0; tie < ties; ++tie) {
        const auto from = random() % nodes, to = random() % nodes;
        file.println("actor{} actor{} {}", from, to, 1 + tie % 9);
    }
    file.close();
}

void import_edge_list() {
    tdldataset file;
    file.loadhdr("ties.txt");
    ImportDLMatrices("ties", file);
}

void count_words_and_write_cells() {
    std::int64_t words = 0;
    bool in_word = false;
    for (const unsigned char c : read_file("ties.txt")) {
        // A word begins where a byte above the space follows one that is not.
        words += c > ' ' && !in_word;
        in_word = c > ' ';
    }
    keep(words);
    {
        std::ofstream cells("plain.bin", std::ios::binary);
        // A row is 5,000 floats, 20,000 bytes, so 5,000 rows make 100 MB.
        const std::vector<char> row(nodes * sizeof(float));
        for (int i = 0; i < nodes; ++i) cells.write(row.data(), std::ssize(row));
    }
    sync_plainly("plain.bin");
}

double seconds_to_import(int ties) {
    write_edge_list(ties);
    // The first runs also pay for memory that the system has yet to map.
    return seconds(import_edge_list, 7);
}

const Job million("import a DL edge list of 1,000,000 ties", "count its words, write the cells", 5, [] {
    const double ours = seconds_to_import(1'000'000);
    return Measurement{ours, seconds(count_words_and_write_cells, 7)};
});

// Linear growth would give a ratio of 4.
const Job growth("import a DL edge list of 4,000,000 ties", "1,000,000 ties", 4.4, [] {
    const double ours = seconds_to_import(4'000'000);
    return Measurement{ours, seconds_to_import(1'000'000)};
});

}  // namespace
}  // namespace kovalt::bench
