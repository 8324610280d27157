#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/dataset.h"

namespace kovalt::algebra {

/// The arguments of a function or command, which takes them one after another. Each is a word in upper case, or the
/// path of the temporary dataset that holds the result of a nested call.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& words) : words_(words.begin(), words.end()) {}

    /// How many have not been taken.
    int remaining() const { return static_cast<int>(words_.size()); }
    /// The next one without taking it; empty if none remains.
    std::string peek() const { return words_.empty() ? "" : words_.front(); }

    /// Empty if none remains.
    std::string word();
    std::string word_or(std::string fallback);
    /// Throws Error with the complaint, usually the function's syntax, if the word is absent or "?".
    std::string required(std::string_view complaint = no_dataset);
    /// All that remain.
    std::vector<std::string> rest();

    /// The fallback stands in for an absent word and for one that is no number.
    double number_or(double fallback);
    /// The fallback stands in for an absent word only. Throws Error for one that is no number.
    double checked_number_or(double fallback);

    /// The header of the required dataset, ready for transform_matrices or `for (int k : m.matrices())`.
    template <class Dataset = tsmatds>
    Dataset open(std::string_view complaint = no_dataset) {
        return open_dataset<Dataset>(required(complaint));
    }
    /// The header and first matrix (a tsmat3: all of them) of the required dataset.
    template <class M = tsmat>
    M load(std::string_view complaint = no_dataset) {
        return load_dataset<M>(required(complaint));
    }

private:
    static constexpr std::string_view no_dataset = "Need the name of a dataset.";

    std::deque<std::string> words_;
};

}  // namespace kovalt::algebra
