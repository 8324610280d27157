#include "numeric/clustering/cluster_adequacy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/single_range.h"
#include "core/columns.h"
#include "core/renumber.h"
#include "numeric/blocks/block_density.h"
#include "numeric/clustering/partition_modularity.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The sums over the pairs that take part, from which all four measures follow.
struct PairSums {
    double pairs = 0;
    double pairs_within = 0;
    double total = 0;
    double squares = 0;
    double within = 0;
};

/// The product-moment correlation of the indicator of a pair within one cluster with its proximity.
double eta(const PairSums& s, AdequacySums order = AdequacySums::by_cells) {
    if (s.pairs == 0) return missing;
    const double share = s.pairs_within / s.pairs;
    const double mean = s.total / s.pairs;
    const double variance = s.squares / s.pairs - mean * mean;
    const double indicator_variance = share - share * share;
    constexpr double least_variance = 1e-7;
    const bool enough = variance >= least_variance && indicator_variance >= least_variance;
    // By cells an undefined variance gives an undefined Eta, by blocks none.
    if (order == AdequacySums::by_blocks ? !enough : variance < least_variance || indicator_variance < least_variance) {
        return missing;
    }
    return (s.within / s.pairs - share * mean) / std::sqrt(variance * indicator_variance);
}

tsvec measures(const PairSums& sums, const ClusterTies& ties, int k) {
    tsvec result(4, missing);
    if (k < 2) return result;
    const double between = sums.total - sums.within;
    const double q = modularity_of(ties, sums.total, ExpectedShare::out_times_in);
    const double e_i = sums.total == 0 ? missing : (between - sums.within) / sums.total;
    result[1] = static_cast<float>(eta(sums));
    result[2] = static_cast<float>(q);
    result[3] = is_missing(q) ? missing : static_cast<float>(q * k / (k - 1));
    result[4] = static_cast<float>(e_i);
    return result;
}

tsmat adequacy_table(int columns) {
    tsmat table(4, columns);
    table.rdvn.allocsize(4);
    table.rdvn[1] = "Eta";
    table.rdvn[2] = "Q";
    table.rdvn[3] = "Q-prime";
    table.rdvn[4] = "E-I";
    table.title = "Measures of cluster adequacy";
    return table;
}

/// The books of the clusters of one level, each kept under its lowest node, with the sums of the ties between them.
/// A pair of clusters has a record only while some cell between them holds a tie or, where cells are missing, is one
/// of those counted, so the books cost what the ties cost; where nearly every pair has a tie, a full table of the
/// clusters costs less and is kept instead. Either way each sum takes its additions in the order in which the merges
/// make them.
class MergedSums {
public:
    MergedSums(const tsmat& proximities, bool with_ultrametric)
        : n_(proximities.nr()),
          within_(n_),
          counted_within_(n_),
          links_(n_ + 1),
          at_(n_ + 1),
          sent_(n_),
          received_(n_),
          size_(n_, 1),
          head_(one2n(n_)),
          tail_(one2n(n_)),
          next_(n_) {
        std::int64_t ties = 0, gaps = 0, present_zeros = 0;
        for (int i = 1; i <= n_; ++i) {
            for (int j = 1; j <= n_; ++j) {
                const float x = proximities(i, j);
                if (i == j) continue;
                if (is_missing(x)) {
                    ++gaps;
                } else if (x == 0) {
                    ++present_zeros;
                } else {
                    ++ties;
                }
            }
        }
        gaps_ = gaps > 0;
        // Whichever of the missing and the present cells are fewer are counted; the table counts the present ones.
        count_missing_ = gaps <= ties + present_zeros;
        const std::int64_t records = ties + (!gaps_ ? 0 : count_missing_ ? gaps : present_zeros);
        // A record and its two links take about five cells of the table.
        full_ = records * 5 >= std::int64_t{n_} * n_;
        if (full_) {
            count_missing_ = false;
            table_ = tdmat(n_, n_);
            if (gaps_) table_counts_ = timat(n_, n_);
        } else {
            pairs_.reserve(static_cast<std::size_t>(records) + 1);
            pairs_.emplace_back();  // no pair has index 0
        }
        for (int i = 1; i <= n_; ++i) {
            for (const int p : links_[i]) at_[pairs_[p].lower] = p;
            for (int j = 1; j <= n_; ++j) {
                const float x = proximities(i, j);
                if (i == j) continue;
                const bool gap = is_missing(x);
                if (!gap) {
                    sent_[i] += x;
                    received_[j] += x;
                    sums_.pairs += 1;
                    sums_.total += x;
                    sums_.squares += double{x} * x;
                }
                const bool counted = gaps_ && gap == count_missing_;
                if (full_) {
                    if (!gap) table_(i, j) = x;
                    if (counted) table_counts_(i, j) = 1;
                    continue;
                }
                if (!counted && (gap || x == 0)) continue;
                int p = j < i ? at_[j] : 0;
                if (p == 0) {
                    p = static_cast<int>(pairs_.size());
                    pairs_.push_back({std::min(i, j), std::max(i, j)});
                    links_[i].push_back(p);
                    links_[j].push_back(p);
                    if (j < i) at_[j] = p;
                }
                Between& pair = pairs_[p];
                if (!gap) (i < j ? pair.lower_to_higher : pair.higher_to_lower) = x;
                pair.counted += counted;
            }
            for (const int p : links_[i]) at_[pairs_[p].lower] = 0;
        }
        if (with_ultrametric) {
            ultrametric_ = tsmat(n_, n_, missing);
            for (int i = 1; i <= n_; ++i) ultrametric_(i, i) = 0;
        }
    }

    /// The cluster under `from` becomes part of that under `into`, at a level of this value.
    void merge(int from, int into, float value) {
        const Joined joined = full_ ? join_in_table(from, into) : join_records(from, into);
        within_[into] = (within_[into] + joined.from_into) + (joined.into_from + within_[from]);
        counted_within_[into] += counted_within_[from] + joined.counted;
        sent_[into] += sent_[from];
        received_[into] += received_[from];
        size_[into] += size_[from];
        if (ultrametric_.nr() > 0) {
            for (int a = head_[from]; a != 0; a = next_[a]) {
                for (int b = head_[into]; b != 0; b = next_[b]) ultrametric_(a, b) = ultrametric_(b, a) = value;
            }
        }
        next_[tail_[into]] = head_[from];
        tail_[into] = tail_[from];
    }

private:
    /// The sums and counted cells each way between the two clusters, as they were before the merge.
    struct Joined {
        double from_into = 0;
        double into_from = 0;
        int counted = 0;
    };

    Joined join_in_table(int from, int into) {
        Joined joined{table_(from, into), table_(into, from), 0};
        for (int j = 1; j <= n_; ++j) table_(into, j) += table_(from, j);
        for (int j = 1; j <= n_; ++j) table_(j, into) += table_(j, from);
        if (gaps_) {
            joined.counted = table_counts_(from, into) + table_counts_(into, from);
            for (int j = 1; j <= n_; ++j) table_counts_(into, j) += table_counts_(from, j);
            for (int j = 1; j <= n_; ++j) table_counts_(j, into) += table_counts_(j, from);
        }
        return joined;
    }

    Joined join_records(int from, int into) {
        // Where `into` has a record with a cluster, and which of `into`'s records are still alive.
        std::vector<int>& kept = links_[into];
        std::erase_if(kept, [&](int p) { return pairs_[p].lower == 0; });
        for (const int p : kept) at_[pairs_[p].other(into)] = p;
        double from_into = 0, into_from = 0;
        int counted_between = 0;
        for (const int p : links_[from]) {
            Between& pair = pairs_[p];
            if (pair.lower == 0) continue;
            const int other = pair.other(from);
            if (other == into) {
                from_into = pair.from(from);
                into_from = pair.to(from);
                counted_between = pair.counted;
                pair.lower = 0;
                at_[from] = 0;
            } else if (const int q = at_[other]; q != 0) {
                Between& known = pairs_[q];
                known.from(into) += pair.from(from);
                known.to(into) += pair.to(from);
                known.counted += pair.counted;
                pair.lower = 0;
            } else {
                pair.rename(from, into);
                kept.push_back(p);
            }
        }
        for (const int p : kept) at_[pairs_[p].other(into)] = 0;
        std::vector<int>().swap(links_[from]);
        return {from_into, into_from, counted_between};
    }

public:
    /// The measures of the clusters kept under `keepers`, in that order.
    tsvec measures_of(const std::vector<int>& keepers) {
        PairSums sums = sums_;
        const int k = static_cast<int>(keepers.size());
        ClusterTies ties{tdvec(k), tdvec(k), tdvec(k)};
        for (int c = 1; c <= k; ++c) {
            const int keeper = keepers[c - 1];
            ties.within[c] = within_[keeper];
            ties.sent[c] = sent_[keeper];
            ties.received[c] = received_[keeper];
            sums.within += within_[keeper];
            const double size = size_[keeper];
            const double counted = counted_within_[keeper];
            sums.pairs_within += !gaps_ ? size * (size - 1) : count_missing_ ? size * (size - 1) - counted : counted;
        }
        return measures(sums, ties, k);
    }

    tsmat take_ultrametric() { return std::move(ultrametric_); }

private:
    /// Two clusters, by their keepers, with the sums of the ties each way between them and the counted cells.
    struct Between {
        int lower = 0;  ///< 0 once the record has gone into another
        int higher = 0;
        double lower_to_higher = 0;
        double higher_to_lower = 0;
        int counted = 0;

        int other(int cluster) const { return cluster == lower ? higher : lower; }
        double& from(int cluster) { return cluster == lower ? lower_to_higher : higher_to_lower; }
        double& to(int cluster) { return cluster == lower ? higher_to_lower : lower_to_higher; }
        /// Which end is which matters only to `from` and `to`, so the order of the keepers may lapse.
        void rename(int was, int now) { (was == lower ? lower : higher) = now; }
    };

    int n_;
    bool full_ = false;
    /// The ties and the counted cells between clusters, kept whole where nearly every pair has a tie.
    tdmat table_;
    timat table_counts_;
    std::vector<Between> pairs_;
    /// The ties within each cluster.
    tdvec within_;
    /// The counted cells within each cluster: the missing ones or the present ones, whichever are fewer.
    tivec counted_within_;
    bool gaps_ = false;
    bool count_missing_ = true;
    /// The records of each cluster, some perhaps gone into others.
    std::vector<std::vector<int>> links_;
    /// Scratch, 0 but while a cluster's records are looked up by the other cluster.
    std::vector<int> at_;
    tdvec sent_;
    tdvec received_;
    tivec size_;
    PairSums sums_;
    /// The members of each cluster, as a list.
    tivec head_;
    tivec tail_;
    tivec next_;
    tsmat ultrametric_;
};

/// The sums of a partition into clusters 1..k, as `order` gathers them.
struct PartitionSums {
    PairSums pairs;
    ClusterTies ties;
};

PartitionSums sums_by_cells(const tsmat& proximities, const tivec& c, int k, bool include_diagonal) {
    PairSums sums;
    ClusterTies ties{tdvec(k), tdvec(k), tdvec(k)};
    const int n = c.n();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const float x = proximities(i, j);
            if ((i == j && !include_diagonal) || is_missing(x)) continue;
            sums.pairs += 1;
            sums.total += x;
            sums.squares += double{x} * x;
            ties.sent[c[i]] += x;
            ties.received[c[j]] += x;
            if (c[i] == c[j]) {
                sums.pairs_within += 1;
                sums.within += x;
                ties.within[c[i]] += x;
            }
        }
    }
    return {sums, ties};
}

PartitionSums sums_by_blocks(const tsmat& proximities, const tivec& c, int k, bool include_diagonal) {
    const BlockSums blocks = block_sums(proximities, c, c, k, k, {.include_diagonal = include_diagonal});
    PairSums sums;
    ClusterTies ties{tdvec(k), tdvec(k), tdvec(k)};
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b <= k; ++b) {
            ties.sent[a] += blocks.sums(a, b);
            ties.received[b] += blocks.sums(a, b);
            sums.total += blocks.sums(a, b);
            sums.pairs += blocks.counts(a, b);
            sums.squares += blocks.squares(a, b);
        }
        ties.within[a] = blocks.sums(a, a);
        sums.within += blocks.sums(a, a);
        sums.pairs_within += blocks.counts(a, a);
    }
    return {sums, ties};
}

/// The weight between clusters against what the pairs of nodes between them would hold at an even spread.
double spread_between(const PairSums& sums, const tivec& c, int k) {
    tdvec sizes(k);
    for (const int cluster : c) ++sizes[cluster];
    double apart = 0;
    for (int a = 1; a <= k; ++a) {
        for (int b = 1; b < a; ++b) apart += sizes[a] * sizes[b];
    }
    const double n = c.n();
    // In single precision where a single holds the weights, and else in double: ties of 3E36 spread over many pairs
    // leave its range.
    const double expected = single_rounded(single_rounded(sums.total) * apart / (n * (n - 1) / 2));
    const double between = single_rounded(sums.total - sums.within);
    if (!(expected > 0)) return missing;
    if (beyond_single(expected) || beyond_single(between)) return (expected - between) / expected;
    const auto single_expected = static_cast<float>(expected), single_between = static_cast<float>(between);
    return (single_expected - single_between) / single_expected;
}

}  // namespace

std::array<double, 6> partition_adequacy(const tsmat& proximities, const tivec& partition, bool include_diagonal,
                                         AdequacySums order) {
    std::array<double, 6> result;
    result.fill(missing);
    const Renumbering<int> clusters = simplerenumber(partition);
    const int k = clusters.k();
    if (k < 2) return result;
    const tivec& c = clusters.codes;
    const bool by_blocks = order == AdequacySums::by_blocks;
    const auto [sums, ties] = by_blocks ? sums_by_blocks(proximities, c, k, include_diagonal)
                                        : sums_by_cells(proximities, c, k, include_diagonal);
    if (!by_blocks) {
        const tsvec four = measures(sums, ties, k);
        for (int m = 0; m < 4; ++m) result[m] = four[m + 1];
    } else {
        result[0] = eta(sums, order);
    }
    if (sums.total == 0) return result;
    const double total = sums.total, between = total - sums.within;
    double q = 0, expected_within = 0;
    for (int cluster = 1; cluster <= k; ++cluster) {
        const double expected = (ties.sent[cluster] / total) * (ties.received[cluster] / total);
        q += ties.within[cluster] / total - expected;
        expected_within += expected;
    }
    if (by_blocks) {
        result[1] = q;
        result[2] = q * k / (k - 1);
        result[3] = (between - sums.within) / (between + sums.within);
    }
    result[4] = spread_between(sums, c, k);
    // Where one cluster is expected to hold all the weight, as beside one tie of 1E30, chance agreement leaves no room.
    const double room = 1 - expected_within;
    result[5] = room != 0 ? (sums.within / total - expected_within) / room : missing;
    return result;
}

tsvec AdequacyOfPartition(const tsmat& proximities, const tivec& partition, bool include_diagonal) {
    const Renumbering<int> clusters = simplerenumber(partition);
    const int k = clusters.k();
    if (k < 2) return tsvec(4, missing);
    const auto [sums, ties] = sums_by_cells(proximities, clusters.codes, k, include_diagonal);
    return measures(sums, ties, k);
}

tsmat ClusterAdequacy(const tsmat& proximities, const timat& partitions, bool include_diagonal) {
    tsmat table = adequacy_table(partitions.nc());
    table.cdvn = partitions.cdvn;
    for (int p = 1; p <= partitions.nc(); ++p) {
        storecol(table, p, AdequacyOfPartition(proximities, extractcolumn<int>(partitions, p), include_diagonal));
    }
    return table;
}

HierarchySummary summarize_hierarchy(const tsmat& proximities, const timat& levels, const tsvec& values,
                                     bool with_ultrametric) {
    const int n = levels.nc();
    const int count = levels.nr();
    if (proximities.nr() != n || proximities.nc() != n || values.n() != count) {
        throw Error("The levels do not fit the proximities.");
    }
    HierarchySummary summary{adequacy_table(count), tsmat(), tsmat()};
    MergedSums sums(proximities, with_ultrametric);

    // Each cluster is kept under its lowest node, which the numbering by first appearance meets first.
    tivec keeper_before = one2n(n);
    tivec code_before = one2n(n);
    int finest = 0;
    std::vector<int> keepers;
    for (int r = 1; r <= count; ++r) {
        const auto codes = levels.row(r);
        tivec keeper(n);
        keepers.clear();
        for (int i = 1; i <= n; ++i) {
            const int c = codes[i - 1];
            if (c < 1 || c > n || (keeper[c] == 0 && c != static_cast<int>(keepers.size()) + 1)) {
                throw Error("The levels are not numbered by first appearance.");
            }
            if (keeper[c] == 0) {
                keeper[c] = i;
                keepers.push_back(i);
            }
        }
        for (int i = 1; i <= n; ++i) {
            const int was = keeper_before[code_before[i]];
            if (codes[i - 1] != codes[was - 1]) throw Error("The levels are not nested.");
            const int now = keeper[codes[i - 1]];
            if (was == i && now != i) sums.merge(i, now, values[r]);
        }
        storecol(summary.adequacy, r, sums.measures_of(keepers));
        if (r == 1) finest = static_cast<int>(keepers.size());
        keeper_before = std::move(keeper);
        code_before = extractrow<int>(levels, r);
        checkpoint();
    }

    summary.sizes = tsmat(finest, count, missing);
    summary.sizes.rdvn.allocsize(finest);
    for (int c = 1; c <= finest; ++c) summary.sizes.rdvn[c] = "CL" + std::to_string(c);
    summary.sizes.title = "Size of each cluster, expressed as a proportion of the total population clustered";
    for (int r = 1; r <= count; ++r) {
        tdvec members(finest);
        for (const int c : levels.row(r)) {
            if (c <= finest) members[c] += 1;
        }
        for (int c = 1; c <= finest; ++c) {
            if (members[c] > 0) summary.sizes(c, r) = static_cast<float>(members[c] / n);
        }
    }
    if (with_ultrametric) summary.ultrametric = sums.take_ultrametric();
    return summary;
}

}  // namespace kovalt
