#include "analysis/positions/search/blockmodel_report.h"

#include "base/random.h"
#include "dataset/older_matrix.h"
#include "platform/error.h"
#include "platform/user.h"

namespace kovalt {

SeriesSeed::SeriesSeed(int seed) { RandSeed = static_cast<std::uint32_t>(seed); }

void SeriesSeed::next_start() const { RandSeed += 31; }

tivec random_blocks(int n, int k) {
    tivec blocks(n);
    for (int& block : blocks) block = SystemRandom(k) + 1;
    return blocks;
}

tivec uniform_random_blocks(int n, int k) {
    tivec blocks(n);
    for (int& block : blocks) block = static_cast<int>(SystemRandomReal() * k) + 1;
    return blocks;
}

bool blocks_in_range(int k, int lowest, int n) {
    if (k >= lowest && k <= n) return true;
    ErrorMessage(
        fmt::format("ERROR: The number of blocks must lie between {} and {}, the number of nodes.", lowest, n));
    return false;
}

void print_block_assignments(Log& log, const tivec& partition, int k, const tstrvec& labels, std::string_view heading) {
    log.println("{}", heading);
    log.lf();
    for (int b = 1; b <= k; ++b) {
        log.print("{:>5}: ", b);
        for (int node = 1; node <= partition.n(); ++node) {
            if (partition[node] == b) log.print(" {}", labels.labelget(node));
        }
        log.lf();
    }
    log.lf();
}

bool saved_or_shown(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const FileError& failure) {
        ErrorMessage(failure.what());
        return false;
    }
}

void save_block_sets(const std::string& name, const tivec& partition, int k, const tstrvec& labels,
                     std::string_view title, datatype cells) {
    tsmat sets(k, partition.n());
    for (int node = 1; node <= partition.n(); ++node) sets(partition[node], node) = 1;
    sets.title = title;
    sets.cdvn = labels;
    save_dataset(name, sets, older_conventions(cells));
}

void save_block_partition(const std::string& name, const tivec& partition, const tstrvec& labels,
                          PartitionShape shape) {
    const int n = partition.n();
    const bool column = shape == PartitionShape::column;
    tsmat saved = column ? tsmat(n, 1) : tsmat(1, n);
    for (int node = 1; node <= n; ++node) saved.cells()[node - 1] = static_cast<float>(partition[node]);
    (column ? saved.rdvn : saved.cdvn) = labels;
    save_dataset(name, saved, older_conventions(datatype::smallintdt));
}

}  // namespace kovalt
