#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix.h"
#include "core/value_index.h"

namespace kovalt {

/// The cells of all matrices that an import may produce: 8 GB of reals.
inline constexpr std::int64_t largest_import = std::int64_t{1} << 31;

/// Throws Error if a file asks for a dataset of this shape that is too large to be meant. Ask before allocating.
void require_importable(int nr, int nc, int nm = 1, std::int64_t most_cells = largest_import);

struct TieRules {
    /// one: rows and columns share a list of labels.
    enum class Modes { one, two } modes = Modes::two;
    /// What a further tie does to its cell. A missing cell takes the new value either way.
    enum class Repeats { add, replace } repeats = Repeats::add;
    /// The cells without a tie.
    double absent = 0;
};

/// Turns ties between labelled or numbered nodes into matrices. It holds only the ties and the labels met, so time
/// and memory are linear in the input until a matrix is asked for, whatever size was declared.
class TieAccumulator {
public:
    /// A size for lists whose labels decide it; resize() before asking for a matrix.
    static constexpr int unbounded = std::numeric_limits<int>::max();

    /// Labels known beforehand come first. One mode starts from the row labels, or without any from the columns'.
    TieAccumulator(int nr, int nc, const TieRules& rules = {}, const tstrvec& row_labels = {},
                   const tstrvec& column_labels = {});

    int nr() const { return nr_; }
    int nc() const { return nc_; }
    /// Ties that no longer fit are left out of the matrices.
    void resize(int nr, int nc) { nr_ = nr, nc_ = nc; }

    /// The position of a label, the next one for a new label; 0 if that lies beyond the size. Case counts.
    int row_of(std::string_view label);
    int column_of(std::string_view label);
    /// Every label met, also those beyond the size.
    const LabelIndex& row_labels() const { return rows_; }
    const LabelIndex& column_labels() const { return rules_.modes == TieRules::Modes::one ? rows_ : columns_; }

    /// A tie of matrix k. False, and ignored, if it lies outside the size.
    bool add(int row, int column, double value = 1, int k = 1);
    /// The same, but adding to its cell whatever the rules say of repeats.
    bool add_always(int row, int column, double value, int k = 1);

    /// Matrix k, labelled with the labels met: cut to the size, or filled up with empty ones.
    [[nodiscard]] tsmat matrix(int k = 1) const;
    /// Its cells alone, with the rows and columns in the given orders, which are permutations of all of them. In
    /// doubles, values that singles would round keep every digit, and so do their sums.
    template <class T = float>
    [[nodiscard]] DenseMatrix<T> cells(int k, const tivec& row_order, const tivec& column_order) const;

private:
    /// A negative column marks a tie that adds to its cell under the rule that repeats replace.
    struct Tie {
        int row;
        int column;
        double value;
    };

    bool record(int row, int column, double value, int k, bool adds);

    int nr_;
    int nc_;
    TieRules rules_;
    LabelIndex rows_;
    LabelIndex columns_;
    /// By matrix. A deque grows without copying, and so touches half the memory of a vector.
    std::map<int, std::deque<Tie>> ties_;
};

/// The matrices of several relations held as their ties, each made only when it is asked for: an import of many
/// relations costs its ties and one matrix at a time, however many it saves.
class RelationMatrices {
public:
    struct Relation {
        /// The matrix of the accumulator that holds its ties.
        int key;
        /// Its matrix label, if it has one.
        std::optional<std::string> label;
    };

    RelationMatrices() = default;
    /// Labels given for rows or columns replace those that the accumulator met.
    RelationMatrices(TieAccumulator ties, std::vector<Relation> relations, std::optional<tstrvec> row_labels = {},
                     std::optional<tstrvec> column_labels = {});

    std::size_t size() const { return relations_.size(); }
    bool empty() const { return relations_.empty(); }
    int nr() const { return ties_.nr(); }
    int nc() const { return ties_.nc(); }
    /// The label of relation i, from 0; empty if it has none.
    std::string_view label(std::size_t i) const {
        const std::optional<std::string>& label = relations_.at(i).label;
        return label ? std::string_view(*label) : std::string_view();
    }

    /// Relation i, from 0, with its label as its one matrix label.
    [[nodiscard]] tsmat at(std::size_t i) const;
    [[nodiscard]] tsmat operator[](std::size_t i) const { return at(i); }

    class iterator {
    public:
        iterator(const RelationMatrices& relations, std::size_t i) : relations_(&relations), i_(i) {}
        tsmat operator*() const { return relations_->at(i_); }
        iterator& operator++() { return ++i_, *this; }
        bool operator==(const iterator&) const = default;

    private:
        const RelationMatrices* relations_;
        std::size_t i_;
    };
    iterator begin() const { return {*this, 0}; }
    iterator end() const { return {*this, size()}; }

private:
    TieAccumulator ties_{0, 0};
    std::vector<Relation> relations_;
    std::optional<tstrvec> row_labels_, column_labels_;
};

}  // namespace kovalt
