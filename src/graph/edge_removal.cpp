/*
 * Scores arcs by betweenness and takes the top ones away, one round per call of step(). The
 * constructor scores from every node; a round then picks arcs by the scores as they stand, removes
 * them, relabels the components and scores again from the nodes of those that lost an arc. Since
 * rescore() only adds, the rows of its sources' components must be zero beforehand.
 */
#include "graph/edge_removal.h"

#include <cmath>

#include "graph/dependencies.h"

namespace kovalt {
namespace {

double four_decimals(double score) { return std::round(static_cast<float>(score) * 1e4) / 1e4; }

}  // namespace

EdgeRemoval::EdgeRemoval(tnodelist network, TopArcs rule)
    : network_(std::move(network)), rule_(rule), scores_(network_.nr(), network_.nr()) {
    components_ = getcomponents(network_, Connection::weak);
    rescore(one2n(network_.nr()));
}

void EdgeRemoval::rescore(const tivec& sources) {
    const Graph graph(network_);
    Dependencies dependencies(graph);
    for (const int source : sources) {
        checkpoint(source - 1, graph.n());
        if (rule_ == TopArcs::near_highest) {
            dependencies.of(source, UnitWeight{}, [&](Arc arc, double amount) {
                double& score = scores_(arc.from, arc.to);
                score = static_cast<float>(score + amount);
            });
        } else {
            dependencies.of(source, UnitWeight{}, [&](Arc arc, double amount) { scores_(arc.from, arc.to) += amount; });
        }
    }
}

bool EdgeRemoval::step() {
    const int n = network_.nr();
    if (network_.countarcs() == 0) return false;
    tivec touched(n);
    if (rule_ == TopArcs::near_highest) {
        // Equal scores are summed in different orders, and so differ in their last digits.
        constexpr double rounding = 1e-5;
        // A removed arc cannot win here: its row was set to 0 after its round, and the searches
        // since then ran without it.
        top_score_ = static_cast<float>(std::ranges::max(scores_.cells()));
        for (int ego = 1; ego <= n; ++ego) {
            // Positions are walked downwards because a removal shifts the later ones, which have
            // been visited already.
            for (int position = network_.getnumalters(ego); position >= 1; --position) {
                const int alter = network_.getalters(ego)[position];
                // With a top score of 20, arcs from 19.9998 upwards go.
                if (static_cast<float>(scores_(ego, alter)) < top_score_ * (1 - rounding)) continue;
                network_.removejth(ego, position);
                touched[ego] = touched[alter] = 1;
            }
        }
    } else {
        top_score_ = 0;
        for (int i = 1; i <= n; ++i) {
            for (const int j : network_.getalters(i)) {
                if (j < i) top_score_ = std::max(top_score_, four_decimals(scores_(i, j)));
            }
        }
        for (int i = 1; i <= n; ++i) {
            for (int position = network_.getnumalters(i); position >= 1; --position) {
                const int j = network_.getalters(i)[position];
                if (j >= i || four_decimals(scores_(i, j)) < top_score_) continue;
                network_.removeedge(i, j);
                touched[i] = touched[j] = 1;
            }
        }
    }

    components_ = getcomponents(network_, Connection::weak);
    // When a component splits, each piece holds an end of a removed arc, so marking the new labels
    // of the touched nodes finds all the pieces.
    tivec dirty_components(components_.count);
    for (int node = 1; node <= n; ++node) {
        if (touched[node]) dirty_components[components_.label[node]] = 1;
    }
    tivec sources;
    for (int node = 1; node <= n; ++node) {
        if (!dirty_components[components_.label[node]]) continue;
        sources.append(node);
        for (double& score : scores_.row(node)) score = 0;
    }
    rescore(sources);
    return true;
}

}  // namespace kovalt
