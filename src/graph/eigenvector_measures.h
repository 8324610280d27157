#pragma once

#include <optional>

#include "core/node_list.h"
#include "graph/principal_eigenvector.h"
#include "graph/score_scaling.h"
#include "graph/spectrum.h"

namespace kovalt {

// Spectral measures of a node list as a 0/1 matrix. An eigenvector gets the sign that makes its sum positive.
// All take O(n^2) memory and O(n^3) time, and throw Error if a decomposition fails.

/// The principal eigenvector, taking every arc both ways: of unit length, or that divided by 0.707 if normalized.
EigenvectorScores EigenvectorCentralityNodeList(const tnodelist& graph, Scaling scaling = Scaling::raw);

/// The right (out) and left (in) eigenvector: of unit length, or as long as the eigenvalue if normalized.
PerronRoot LeftRightEigenvectors(const tnodelist& graph, Scaling scaling = Scaling::raw);

/// 0.995 / the largest eigenvalue; 0 for a network without cycles.
double DefaultBonacichBeta(const tnodelist& graph);

struct BonacichPower {
    tsvec out, in;
    double beta = 0;
};

/// Beta centrality, with the default beta unless one is given. Normalized, each vector has length n.
BonacichPower BonacichPowerNodeList(const tnodelist& graph, std::optional<double> beta = {},
                                    Scaling scaling = Scaling::raw);

}  // namespace kovalt
