#pragma once

#include <optional>

#include "core/matrix.h"

namespace kovalt {

// Rounding moves an eigenvalue that k strong components in a chain share by the k-th root of the precision: an acyclic
// network would get 0.1 or so in place of 0. These routines therefore keep the strong components apart. They read the
// tie_weights of the matrix, give nothing if a decomposition fails (unless they say otherwise), and take O(n^3).

/// The largest real part of any eigenvalue; 0 without nodes. Without negative ties it mostly takes O(n^2).
[[nodiscard]] std::optional<double> LargestRealEigenvalue(const tsmat& network);

struct EigenvalueSearch {
    /// The largest real part among the eigenvalues found; nothing if none was (0 without nodes).
    std::optional<double> largest;
    /// False if the decomposition of some strong component failed, so that its eigenvalues are not among them.
    bool converged = true;
};

/// The same, going on past a strong component that cannot be decomposed.
[[nodiscard]] EigenvalueSearch search_largest_real_eigenvalue(const tsmat& network);

struct PerronRoot {
    double eigenvalue = 0;
    /// Of unit length, with either sign.
    tsvec right, left;
};

/// The largest eigenvalue of a network without negative ties, which is real. If several strong components have it,
/// the vectors are those of the first: senders come before receivers, and otherwise lower nodes first.
[[nodiscard]] std::optional<PerronRoot> perron_root(const tsmat& network);

}  // namespace kovalt
