/*
 * Codes the ties of each pair of nodes as one number, then splits classes of nodes by the codes
 * and classes of their alters until a pass splits nothing. BuildBundleCodes makes the matrix that
 * refine_by_alters can take as its codes, where 0 means that a pair is no alter.
 */
#include "numeric/clustering/categorical_refinement.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "core/transpose.h"
#include "platform/error.h"

namespace kovalt {
namespace {

// The step from one relation to the next: a pair's code so far with its cells both ways. Equal
// triples get equal codes, so a code stands for all relations read up to then.
struct Triple {
    int before;
    std::uint32_t out;
    std::uint32_t in;
    bool operator==(const Triple&) const = default;
};

struct TripleHash {
    std::size_t operator()(const Triple& t) const {
        std::uint64_t h = std::uint64_t(std::uint32_t(t.before)) * 0x9E3779B97F4A7C15ull;
        h ^= (std::uint64_t(t.out) << 32 | t.in) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h);
    }
};

/// A cell as a key: its bits, with every zero the same.
std::uint32_t key_of(float x) { return x == 0 ? 0 : std::bit_cast<std::uint32_t>(x); }

}  // namespace

BundleCodes BuildBundleCodes(const tsmat3& relations) {
    const int n = relations.nr();
    if (relations.nc() != n) throw Error("A bundle needs a square matrix.");
    BundleCodes result{.codes = timat(n, n)};
    timat& q = result.codes;
    // The seed keeps a pair at 0 for as long as it has no ties.
    std::unordered_map<Triple, int, TripleHash> listed{{Triple{0, 0, 0}, 0}};
    for (int r = 1; r <= relations.nm(); ++r) {
        const auto& x = relations.level(r);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                const Triple t{q(i, j), key_of(x(i, j)), key_of(x(j, i))};
                q(i, j) = listed.try_emplace(t, static_cast<int>(listed.size())).first->second;
            }
        }
    }
    // Renumber the codes that remain, in the order in which they first appear.
    std::unordered_map<int, int> renumbered{{0, 0}};
    // Codes given in earlier relations may have dropped out. With a tie only from 1 to 2 in the
    // first of two relations, the pairs (1, 2) and (2, 1) go from 1 and 2 to 3 and 4, and become 1
    // and 2 again here.
    for (int& code : q.cells()) code = renumbered.try_emplace(code, static_cast<int>(renumbered.size())).first->second;
    result.distinct = static_cast<int>(renumbered.size()) - 1;
    return result;
}

std::vector<tivec> refine_by_alters(const timat& codes, const tivec& start, AlterMatch match) {
    check_square(codes);
    const int n = codes.nr();
    std::vector<tivec> levels;
    tivec classes = start;
    std::vector<std::int64_t> signature;
    for (;;) {
        levels.push_back(classes);
        std::map<std::vector<std::int64_t>, int> lowest;
        tivec next(n);
        int old_count = 0;
        {
            std::vector<int> seen(classes.begin(), classes.end());
            std::ranges::sort(seen);
            old_count = static_cast<int>(std::ranges::unique(seen).begin() - seen.begin());
        }
        for (int i = 1; i <= n; ++i) {
            signature.clear();
            const auto row = codes.row(i);
            for (int j = 1; j <= n; ++j) {
                // The code fills the high half and the alter's class the low half, so sorting
                // brings equal pairs of code and class together.
                if (row[j - 1] != 0) signature.push_back(std::int64_t{row[j - 1]} << 32 | std::uint32_t(classes[j]));
            }
            std::ranges::sort(signature);
            // The old class leads the key, so nodes once apart stay apart and the number of
            // classes can only grow.
            std::vector<std::int64_t> key{classes[i]};
            for (std::size_t s = 0; s < signature.size();) {
                std::size_t e = s;
                while (e < signature.size() && signature[e] == signature[s]) ++e;
                key.push_back(signature[s]);
                // Two alters of code 1 in class 4 add the pair (1, 4) and then 2; for class_sets
                // the pair alone.
                if (match == AlterMatch::class_counts) key.push_back(static_cast<std::int64_t>(e - s));
                s = e;
            }
            // Nodes come in ascending order, so the first to bring a key is the lowest member of
            // its class.
            next[i] = lowest.try_emplace(std::move(key), i).first->second;
        }
        // An equal count means that at most the names changed, so this pass adds no level.
        const bool split = static_cast<int>(lowest.size()) > old_count;
        classes = next;
        if (!split) break;
    }
    return levels;
}

}  // namespace kovalt
