/*
 * Builds a semigroup by composing relations held as bit rows until no new one appears or a limit
 * is met. Elements are numbered from 1 in the order found, generators first, and a map keyed by
 * the bits recognises a relation met before. The search fills only the table columns of the
 * generators; the other columns are then derived by walking along each element's word.
 */
#include "transform/semigroup/semigroup.h"

#include <unordered_map>

#include "base/values.h"
#include "platform/progress.h"

namespace kovalt {

BitRelation BitRelation::of(const tsmat& m) {
    BitRelation relation(m.nc());
    // The relation has as many nodes as m has columns: rows past that are ignored, and rows that m
    // lacks stay empty.
    for (int i = 1; i <= std::min(m.nr(), m.nc()); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (m(i, j) != 0 && !is_missing(m(i, j)))
                relation.row(i)[(j - 1) / 64] |= std::uint64_t{1} << ((j - 1) % 64);
        }
    }
    return relation;
}

// Both relations must have the same n, since the rows of `then` are read with this relation's
// sizes. Where i has a tie to e, all that e reaches is added to row i, 64 nodes at a time.
BitRelation BitRelation::followed_by(const BitRelation& then) const {
    BitRelation product(n_);
    for (int i = 1; i <= n_; ++i) {
        std::uint64_t* to = product.row(i);
        for (int e = 1; e <= n_; ++e) {
            if (!has(i, e)) continue;
            const std::uint64_t* from = then.row(e);
            for (int w = 0; w < words_; ++w) to[w] |= from[w];
        }
    }
    return product;
}

// Bits past column n stay 0, so equal relations of one size give equal bytes.
std::string BitRelation::key() const {
    return std::string(reinterpret_cast<const char*>(bits_.data()), bits_.size() * sizeof(std::uint64_t));
}

std::string word_text(const std::vector<int>& word) {
    std::string text;
    for (const int letter : word) text += std::to_string(letter);
    return text;
}

Semigroup semigroup(const std::vector<BitRelation>& relations, int max_length, int capacity) {
    Semigroup result;
    std::unordered_map<std::string, int> index;
    const auto find_or_add = [&](BitRelation relation, std::vector<int> word) {
        const auto [place, added] = index.try_emplace(relation.key(), static_cast<int>(result.elements.size()) + 1);
        // A relation already known keeps the word it was first found by, and the new word is
        // dropped.
        if (added) {
            result.elements.push_back(std::move(relation));
            result.words.push_back(std::move(word));
        }
        return place->second;
    };
    for (const BitRelation& relation : relations) {
        if (static_cast<int>(result.elements.size()) < capacity)
            find_or_add(relation, {static_cast<int>(result.elements.size()) + 1});
    }
    const int g = result.generators = static_cast<int>(result.elements.size());
    std::vector<std::vector<int>> table(capacity + 1, std::vector<int>(capacity + 1, 0));

    int low = 1, high = g;
    for (int level = 2; level <= max_length && !result.incomplete; ++level) {
        const int before = static_cast<int>(result.elements.size());
        // Only elements found at the previous level are extended, as earlier ones already have
        // their products. With 2 generators and 3 new elements at level 2, level 3 runs j from 3
        // to 5.
        for (int j = low; j <= high && !result.incomplete; ++j) {
            checkpoint();
            for (int k = 1; k <= g; ++k) {
                if (static_cast<int>(result.elements.size()) >= capacity) {
                    result.incomplete = true;
                    break;
                }
                std::vector<int> word = result.words[j - 1];
                word.insert(word.end(), result.words[k - 1].begin(), result.words[k - 1].end());
                table[j][k] = find_or_add(result.elements[j - 1].followed_by(result.elements[k - 1]), word);
            }
        }
        if (static_cast<int>(result.elements.size()) == before) break;
        low = high + 1;
        high = static_cast<int>(result.elements.size());
    }

    const int s = static_cast<int>(result.elements.size());
    if (s > g) {
        for (int i = 1; i <= s; ++i) {
            for (int j = g; j <= s; ++j) {
                int x = i;
                // Composition is associative, so i followed by the word 1 2 is
                // table[table[i][1]][2]. Letters are generator numbers, whose columns the search
                // filled; a 0 on the way means a product that was not formed.
                for (const int letter : result.words[j - 1]) {
                    if (x == 0) break;
                    x = table[x][letter];
                }
                table[i][j] = x;
            }
        }
    }
    result.table.allocsize(s, s);
    for (int i = 1; i <= s; ++i) {
        for (int j = 1; j <= s; ++j) result.table(i, j) = table[i][j];
    }
    return result;
}

}  // namespace kovalt
