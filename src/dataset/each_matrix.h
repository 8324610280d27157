#pragma once

#include <concepts>
#include <ranges>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace kovalt {

/// Loads each matrix of an open dataset and calls work(k). An unforeseen failure of the work becomes an Error with the
/// message problem(k); failures that explain themselves pass on as they are.
template <class Dataset, std::invocable<int> Problem, class Work>
void for_each_matrix(Dataset& m, Problem problem, Work work) {
    for (const int k : m.matrices()) {
        try {
            work(k);
        } catch (const Error&) {
            throw;
        } catch (const Stopped&) {
            throw;
        } catch (const std::exception&) {
            throw Error(problem(k));
        }
    }
}

/// The same with a message made of `problem` and the matrix's number.
template <class Dataset, class Work>
void for_each_matrix(Dataset& m, std::string_view problem, Work work) {
    const auto numbered = [problem](int k) { return std::string(problem) + std::to_string(k); };
    for_each_matrix(m, numbered, work);
}

/// As the one above, for work that reads matrix k itself as it needs it: nothing is loaded for it.
template <class Dataset, class Work>
void for_each_matrix_unloaded(const Dataset& m, std::string_view problem, Work work) {
    struct Numbers {
        int count;
        auto matrices() const { return std::views::iota(1, count + 1); }
    } numbers{m.nm()};
    for_each_matrix(numbers, problem, work);
}

}  // namespace kovalt
