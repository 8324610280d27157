#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "base/comparison.h"
#include "dataset/dataset.h"
#include "dataset/input_checks.h"

namespace kovalt::algebra {

/// The arguments of a function or command, which takes them one after another. Each is a word in upper case, or the
/// path of the temporary dataset that holds the result of a nested call.
class Arguments {
public:
    explicit Arguments(const std::vector<std::string>& words) : words_(words.begin(), words.end()) {}
    /// With the separators typed before each word.
    Arguments(const std::vector<std::string>& words, const std::vector<std::string>& gaps)
        : words_(words.begin(), words.end()), gaps_(gaps.begin(), gaps.end()) {}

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

    /// A comparison operator read from the text as typed, where the separators would cut ">=" and "<=" in two or
    /// swallow a "=": a "=" before the next word stands for eq and leaves that word, the value, in place, unless the
    /// word is ">" or "<", which with it spell "=>" or "=<", ge or le. Otherwise the word is taken and read by
    /// ComparisonCode; nothing if it names no operator.
    std::optional<Comparison> comparison();

    /// The fallback stands in for an absent word and for one that is no number.
    double number_or(double fallback);
    /// The fallback stands in for an absent word only. Throws Error for one that is no number.
    double checked_number_or(double fallback);

    /// A number of rows, columns, matrices or nodes: the fallback for an absent word and for one that is no integer.
    /// Throws Refusal for a negative one, naming the noun.
    int size_or(int fallback, std::string_view noun);

    /// The header of the required dataset, ready for transform_matrices or `for (int k : m.matrices())`.
    template <class Dataset = tsmatds>
    Dataset open(std::string_view complaint = no_dataset) {
        return open_dataset<Dataset>(required(complaint));
    }
    /// The same, where a dataset that is not there is the Error "Unable to open " and its name.
    template <class Dataset = tsmatds>
    Dataset open_or_unable(std::string_view complaint = no_dataset) {
        const std::string name = required(complaint);
        return open_dataset_or_say<Dataset>(name, "Unable to open " + name);
    }
    /// The header and first matrix (a tsmat3: all of them) of the required dataset.
    template <class M = tsmat>
    M load(std::string_view complaint = no_dataset) {
        return load_dataset<M>(required(complaint));
    }

private:
    static constexpr std::string_view no_dataset = "Need the name of a dataset.";

    /// The separators typed before the first word, which also comes next.
    std::string gap() const { return gaps_.empty() ? "" : gaps_.front(); }
    bool gap_holds_equals() const { return gap().find('=') != std::string::npos; }

    std::deque<std::string> words_;
    /// Empty when not known, else one for each word.
    std::deque<std::string> gaps_;
};

}  // namespace kovalt::algebra
