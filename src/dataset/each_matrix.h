#pragma once

#include <string>
#include <string_view>

#include "platform/error.h"

namespace kovalt {

/// Loads each matrix of an open dataset and calls work(k). An unforeseen failure of the work becomes an Error made of
/// `problem` and the matrix's number; failures that explain themselves pass on as they are.
template <class Dataset, class Work>
void for_each_matrix(Dataset& m, std::string_view problem, Work work) {
    for (const int k : m.matrices()) {
        try {
            work(k);
        } catch (const Error&) {
            throw;
        } catch (const Stopped&) {
            throw;
        } catch (const std::exception&) {
            throw Error(std::string(problem) + std::to_string(k));
        }
    }
}

}  // namespace kovalt
