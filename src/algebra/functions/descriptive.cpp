/*
 * Computes descriptive figures of datasets and saves them as small labelled tables. Density and
 * dimensions accept a list of datasets, log those they can't read, and refuse only when nothing is
 * left. They gather their rows in a vector first, because the size of the table is known only
 * after the unreadable ones have dropped out. The transitivity and Geary functions put a missing
 * value where a ratio has no usable denominator.
 */
#include <map>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/statistics.h"
#include "core/matrix_statistics.h"
#include "graph/graph.h"
#include "platform/progress.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

// Doubles hold whole counts exactly up to 2^53, and their ratio needs no conversion.
struct Triples {
    double transitive = 0;
    double two_paths = 0;
};

/// Over ordered triples of distinct nodes: two-paths i -> j -> k, and those with the tie i -> k too. O(n + the
/// two-paths), marking the out-neighbours of one node at a time.
Triples count_triples(const Graph& g) {
    // Nodes are numbered from 1, hence the extra slot. Between the marking and clearing loops,
    // tied[k] is 1 exactly when node i has a tie to k.
    std::vector<char> tied(static_cast<std::size_t>(g.n()) + 1, 0);
    Triples count;
    for (int i = 1; i <= g.n(); ++i) {
        checkpoint(i, g.n());
        for (const int k : g.getalters(i)) tied[k] = 1;
        for (const int j : g.getalters(i)) {
            if (j == i) continue;
            for (const int k : g.getalters(j)) {
                if (k == i || k == j) continue;
                ++count.two_paths;
                // With the ties 1 -> 2, 2 -> 3 and 1 -> 3, the path 1 -> 2 -> 3 adds 1 to both
                // counts, since tied[3] is set while i is 1. Without 1 -> 3 it adds to two_paths
                // alone.
                count.transitive += tied[k];
            }
        }
        // Only the marks just set are cleared. Refilling the whole vector would cost n steps for
        // each node and lose the bound given above.
        for (const int k : g.getalters(i)) tied[k] = 0;
    }
    return count;
}

}  // namespace

void AlgDensity(Call& call) {
    const std::string first =
        word_or_syntax(call, {"Syntax is <outfile> = density(<dataset> [<dataset>] [<dataset>]...)",
                              "  <dataset> refers to an input dataset containing one or more relations."});
    if (first.empty()) return;
    std::vector<std::string> words = call.rest();
    // The first word has already left the call, so it goes back in front to keep the rows in the
    // order of the arguments.
    words.insert(words.begin(), first);
    std::vector<std::pair<std::string, double>> densities;
    for (const std::string& name : words) {
        tsmatds m;
        try {
            m.loadhdr(name);
        } catch (const FileError& error) {
            call.log.put(fmt::format("Dataset {} left out: {}", name, error.what()));
            continue;
        }
        if (!m.IsSquare()) call.log.put(fmt::format("Dataset {} treated as 2-mode because it is not square", name));
        const tstrvec matrix_labels = m.mdvn;
        for (const int k : m.matrices()) {
            checkpoint(k, m.nm());
            std::string label = BaseFileName(name);
            // One dataset with several matrices gives labels such as "1990", several datasets give
            // "trade-1990", and a dataset of one matrix gives "trade". The test counts the names
            // given, including those that could not be read.
            if (m.nm() > 1)
                label = words.size() == 1 ? matrix_labels.labelget(k) : label + "-" + matrix_labels.labelget(k);
            // The mean cell value is the share of ties when cells are 0 or 1, and the average tie
            // strength when they are valued.
            densities.emplace_back(std::move(label), getstats(m, Diagonal::excluded).mean);
        }
    }
    if (densities.empty()) throw Refusal("ERROR: None of the datasets could be read.");
    tsmat result(static_cast<int>(densities.size()), 1);
    for (int i = 1; i <= result.nr(); ++i) {
        result.rdvn.append(densities[i - 1].first);
        result(i, 1) = to_cell<float>(densities[i - 1].second);
    }
    result.mdvn = tstrvec{"Density"};
    result.title = "Densities";
    save_dataset(call.output, result);
}

void AlgTransitivity(Call& call) {
    const tsmat m = call.load();
    const Triples count = count_triples(Graph(m));
    tsmat result(1, 3);
    result.cdvn = {"Threes", "Twos", "Transitivity"};
    result(1, 1) = to_cell<float>(count.transitive);
    result(1, 2) = to_cell<float>(count.two_paths);
    // 3 transitive triples among 6 two-paths give 0.5; a network without two-paths has no ratio.
    result(1, 3) = count.two_paths > 0 ? to_cell<float>(count.transitive / count.two_paths) : float{missing};
    result.title = "Transitivity";
    save_dataset(call.output, result);
}

// The result is (nodes - 1) * weighted / (2 * weights * s). On the undirected path 1 - 2 - 3 with
// the values 1, 2, 3, weighted and weights are both 4, so with s = 2 the result is 2 * 4 / (2 * 4
// * 2) = 0.5.
void AlgGeary(Call& call) {
    // Turns a file error into a message that tells which of the two inputs failed.
    const auto load_or = [](const std::string& name, std::string_view complaint) {
        try {
            return load_dataset(name);
        } catch (const FileError&) {
            throw Error(std::string(complaint));
        }
    };
    const tsmat w = load_or(call.required(), "Unable to open network file");
    const std::string attribute_name = call.required();
    const tsmat attribute = load_or(attribute_name, "Unable to open attribute file");
    if (attribute.nc() == 0)
        throw Refusal(fmt::format("ERROR: The attribute {} has {} rows and no columns, so no values to compare.",
                                  attribute_name, attribute.nr()));
    // Of a network that is not square, only the leading n by n block is used. The attribute may
    // have more rows than that, but not fewer.
    const int n = std::min(w.nr(), w.nc());
    if (attribute.nr() < n)
        throw Error(fmt::format("The attribute has {} values for a network of {} nodes.", attribute.nr(), n));

    tunivariate values;
    for (int i = 1; i <= attribute.nr(); ++i) values.addcase(attribute(i, 1));
    const double s = values.calc().mcssq;
    double weighted = 0, weights = 0;
    int nodes = 0;
    for (int i = 1; i <= n; ++i) {
        const double xi = attribute(i, 1);
        if (!is_valid_case(xi)) continue;
        ++nodes;
        for (int j = 1; j <= n; ++j) {
            const double xj = attribute(j, 1), wij = w(i, j);
            // A pair that is skipped adds to neither sum, so numerator and denominator cover the
            // same pairs.
            if (j == i || !is_valid_case(xj) || !is_valid_case(wij)) continue;
            weighted += wij * (xi - xj) * (xi - xj);
            weights += wij;
        }
    }
    tsmat result(1, 1);
    // Written as !(s > 0), the test catches NaN as well as the 0 of an attribute whose values are
    // all equal.
    result(1, 1) = weights == 0 || !(s > 0) || is_missing(s)
                       ? float{missing}
                       : to_cell<float>((nodes - 1) * weighted / (2 * weights * s));
    result.title = "Geary''s C";
    save_dataset(call.output, result);
}

void AlgLabelFrequencies(Call& call) {
    const tsmat m = call.load();
    std::map<std::string, int> counts;
    // A label seen for the first time starts at 0 in the map, which also sorts the output rows by
    // label. The row labels b, a, b give a with 1 and 0.33, then b with 2 and 0.67.
    for (int i = 1; i <= m.nr(); ++i) ++counts[m.rdvn.labelget(i)];
    tsmat result(static_cast<int>(counts.size()), 2);
    result.cdvn = {"Freq", "Prop"};
    int i = 0;
    for (const auto& [label, count] : counts) {
        result.rdvn.append(label);
        result(++i, 1) = static_cast<float>(count);
        result(i, 2) = static_cast<float>(static_cast<double>(count) / m.nr());
    }
    result.title = "Frequencies";
    save_dataset(call.output, result);
}

void AlgDimensions(Call& call) {
    const std::vector<std::string> words = call.rest();
    std::vector<std::pair<std::string, DatasetShape>> shapes;
    for (std::size_t w = 0; w < words.size(); ++w) {
        if (!HeaderFileExists(words[w])) {
            // A name without a header file ends the scan: of A, B and C with B absent, A is
            // reported while B and C are both logged as left out. A header that exists but fails
            // to load costs only its own row.
            for (std::size_t rest = w; rest < words.size(); ++rest)
                call.log.put(
                    fmt::format("Dataset {} left out{}", words[rest], rest == w ? ": it does not exist." : "."));
            break;
        }
        try {
            const tsmat header = load_header(words[w]);
            shapes.emplace_back(BaseFileName(words[w]), DatasetShape{header.nr(), header.nc(), header.nm()});
        } catch (const FileError& error) {
            call.log.put(fmt::format("Dataset {} left out: {}", words[w], error.what()));
        }
    }
    if (shapes.empty()) throw Refusal("ERROR: None of the datasets could be read.");
    tsmat result(static_cast<int>(shapes.size()), 3);
    result.cdvn = {"Rows", "Columns", "Levels"};
    for (int i = 1; i <= result.nr(); ++i) {
        const auto& [label, shape] = shapes[i - 1];
        result.rdvn.append(label);
        result(i, 1) = static_cast<float>(shape.nr);
        result(i, 2) = static_cast<float>(shape.nc);
        result(i, 3) = static_cast<float>(shape.nm);
    }
    result.title = "Number of Rows, Columns and Levels/Matrices in each dataset";
    save_dataset(call.output, result);
}

}  // namespace kovalt::algebra
