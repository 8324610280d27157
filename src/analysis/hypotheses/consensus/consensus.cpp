/*
 * Carries out the steps of a consensus analysis as separate functions that pass plain matrices
 * along. Input of different shapes becomes one table of respondents by items, from which an
 * agreement matrix between respondents is computed; factoring that matrix gives each respondent's
 * competence, and the competences then weight the answers into a key. The key functions need one
 * competence for each row of the answers, in the same order. Missing answers are skipped when
 * alternatives are listed and when keys are formed.
 */
#include "analysis/hypotheses/consensus/consensus.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/cell_text.h"
#include "core/label_ops.h"
#include "numeric/scaling/minimum_residual.h"
#include "numeric/similarity/row_agreement.h"

namespace kovalt {
namespace {

// Gives an empty text where no label is stored, unlike label_or_number, which falls back on the
// number.
std::string stored_label(const tstrvec& labels, int k) { return labels.n() >= k ? labels[k] : std::string(); }

}  // namespace

// With profiles a row is a respondent and the matrices are laid side by side; otherwise each
// matrix is one respondent and its chosen cells become the items. A 4 x 4 matrix gives 6 items as
// proximities, 12 as networks and 16 as matrices.
tsmat consensus_answers(const tsmat3& input, ConsensusLayout layout) {
    const int r = input.nr(), c = input.nc(), m = input.nm();
    tsmat answers;
    const auto add_item = [&](const std::string& label) { answers.cdvn.append(label); };
    if (layout == ConsensusLayout::profiles) {
        answers = tsmat(r, c * m);
        answers.rdvn = input.rdvn;
        answers.cdvn.clear();
        for (int j = 1; j <= m; ++j) {
            for (int k = 1; k <= c; ++k) {
                const std::string column = label_or_number(input.cdvn, k);
                add_item(m > 1 ? label_or_number(input.mdvn, j) + "-" + column : column);
                // Matrix j starts after the (j - 1) * c columns of those before it: with 4 columns
                // each, column 3 of matrix 2 becomes item 7.
                for (int l = 1; l <= r; ++l) answers(l, (j - 1) * c + k) = input(j, l, k);
            }
        }
        return answers;
    }
    // Fixes the order of the items once, so that the labels and the answers of every respondent
    // follow the same sequence.
    std::vector<std::pair<int, int>> cells;
    for (int i = 1; i <= r; ++i) {
        for (int k = 1; k <= c; ++k) {
            const bool taken = layout == ConsensusLayout::proximities ? k < i
                               : layout == ConsensusLayout::networks  ? k != i
                                                                      : true;
            if (taken) cells.emplace_back(i, k);
        }
    }
    answers = tsmat(m, static_cast<int>(cells.size()));
    for (int e = 1; e <= m; ++e) answers.rdvn.append(label_or_number(input.mdvn, e));
    for (const auto& [i, k] : cells) {
        const std::string row =
            layout == ConsensusLayout::networks ? label_or_number(input.rdvn, i) : stored_label(input.rdvn, i);
        add_item(row + "-" + label_or_number(input.cdvn, k));
    }
    for (int e = 1; e <= m; ++e) {
        for (std::size_t item = 0; item < cells.size(); ++item) {
            answers(e, static_cast<int>(item) + 1) = input(e, cells[item].first, cells[item].second);
        }
    }
    return answers;
}

// Counts just the answers somebody gave, so an alternative that nobody chose does not appear: 1,
// 3, 3, missing and 4 yield the list 1, 3, 4. Sorting must come first, because `unique` removes
// only neighbouring duplicates.
tsvec consensus_alternatives(const tsmat& answers) {
    std::vector<float> values;
    for (const float cell : answers.cells()) {
        if (!is_missing(cell)) values.push_back(cell);
    }
    std::ranges::sort(values);
    values.erase(std::ranges::unique(values).begin(), values.end());
    tsvec list(static_cast<int>(values.size()));
    std::ranges::copy(values, list.begin());
    return list;
}

// `pi` matters for the covariance model alone; the multiple-choice model takes its number of
// alternatives from the answers themselves.
Agreement consensus_agreement(const tsmat& answers, ConsensusModel model, double pi) {
    Agreement agreement;
    switch (model) {
        case ConsensusModel::covariance: agreement.matrix = AgreementCovarianceMatrix(answers, pi); break;
        case ConsensusModel::multiple_choice: {
            const int alternatives = consensus_alternatives(answers).n();
            // With fewer than two answers there is no chance agreement to correct for.
            agreement.matrix = alternatives >= 2 ? MatchesAmongRows(answers, alternatives) : MatchesAmongRows(answers);
            break;
        }
        case ConsensusModel::interval: agreement.matrix = AgreementCorrelationMatrix(answers); break;
    }
    for (float& cell : agreement.matrix.cells()) {
        // A missing cell is replaced so that the factoring gets a number in every cell, and the
        // flag lets the caller know.
        if (is_missing(cell)) cell = 0, agreement.incalculable = true;
    }
    agreement.matrix.title = "Agreement among respondents";
    return agreement;
}

// Takes the matrix by value because it is overwritten: first its diagonal, then all other cells
// with what the first factor leaves unexplained.
Competence consensus_competence(tsmat agreement) {
    const int n = agreement.nr();
    Competence c;
    for (int i = 1; i <= n; ++i) agreement(i, i) = 0;
    tminres solver;
    solver.execute(agreement, c.competence, c.eigenvalue);
    // Copied now, since the same solver runs again below for the second factor.
    c.converged = solver.converged;
    c.negative = static_cast<int>(std::ranges::count_if(c.competence, [](double v) { return v < 0; }));
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            // The product of two competences is the agreement the factor predicts. Competences of
            // 0.8 and 0.6 predict 0.48, so an agreement of 0.5 leaves 0.02. The lower triangle is
            // computed and mirrored to keep the matrix symmetric.
            agreement(i, j) = static_cast<float>(agreement(i, j) - c.competence[i] * c.competence[j]);
            agreement(j, i) = agreement(i, j);
        }
    }
    solver.execute(agreement, c.diagnostic, c.diagnostic_eigenvalue);
    c.diagnostic_converged = solver.converged;
    // The limit also catches a negative second eigenvalue, so the ratio never divides by a value
    // near or below zero.
    c.eigenratio = c.diagnostic_eigenvalue < 1e-7 ? 100 : c.eigenvalue / c.diagnostic_eigenvalue;
    return c;
}

// Tests convergence first, as the ratio means nothing without it. A ratio of exactly 3 still
// counts as large, and a competence of 0 is not negative. Convergence of the second factor is not
// considered.
std::pair<std::string, std::string> consensus_assessment(const Competence& c) {
    if (!c.converged) {
        return {"Since the minres procedure did not converge it is inappropriate to ",
                "assess the fit of the consensus model."};
    }
    if (c.eigenratio >= 3 && c.negative == 0) {
        return {"The large eigenratio and the lack of negative competenceetence scores ",
                "indicates a good fit to the consensus model."};
    }
    if (c.eigenratio >= 3) {
        return {"The large eigenratio indicates good fit to the consensus model. ",
                "However there are some negative competenceetence scores, which indicates lack of fit."};
    }
    return {"The weak eigenratio indicates lack of fit to the consensus model ",
            "-- most likely, your respondents are drawn from a mix of two cultures."};
}

tevec multiple_choice_key(const tsmat& answers, tevec competence, const tsvec& alternatives, TextSink* details) {
    // A competence of 1 would make log(1 - c) infinite, and one of 0 or less would give a vote no
    // positive weight. The parameter is a copy, so the caller's values stay as they were.
    for (double& c : competence) c = std::clamp(c, 1e-7, 0.9999999);
    const int items = answers.nc(), l = alternatives.n();
    tevec key(items);
    for (int i = 1; i <= items; ++i) {
        // One slot more than there are alternatives, so that k runs from 1 like the indices of
        // `alternatives`; slot 0 stays unused.
        std::vector<double> count(l + 1), share(l + 1), weight(l + 1);
        for (int j = 1; j <= answers.nr(); ++j) {
            const float answer = answers(j, i);
            const auto at = std::ranges::find(alternatives, answer);
            if (is_missing(answer) || at == alternatives.end()) continue;
            const auto k = static_cast<std::size_t>(at - alternatives.begin()) + 1;
            count[k] += 1;
            share[k] += competence[j];
            weight[k] += std::log(competence[j] * l + 1) - std::log(1 - competence[j]);
        }
        // Every answer given adds a positive weight, so starting from 0 is enough for any answered
        // item to get a key.
        double best = 0;
        for (int k = 1; k <= l; ++k) {
            if (weight[k] > best) best = weight[k], key[i] = alternatives[k];
        }
        if (details == nullptr) continue;
        double shares = 0;
        for (int k = 1; k <= l; ++k) shares += share[k];
        details->println("\nITEM {}:  {}\n", i, answers.cdvn.labelget(i));
        details->println("{}{}{}", PadLeft("Response", 12), PadLeft("Frequency", 12), PadLeft("Wtd. Freq.", 12));
        details->println("{0}{0}{0}", PadLeft("-----------", 12));
        for (int k = 1; k <= l; ++k) {
            // Whole-number answers print without decimals, others with two.
            const double value = alternatives[k];
            // The weighted frequency spreads all respondents over the answers by their share of
            // competence: with 10 respondents, an answer holding 3 of a total of 4 shows 7.50.
            details->println("{}{}{}", FloatToStrPad(value, 12, value == std::floor(value) ? 0 : 2),
                             FloatToStrPad(count[k], 12, 0),
                             FloatToStrPad(answers.nr() * (shares > 0 ? share[k] / shares : share[k]), 12, 2));
        }
    }
    if (details != nullptr) details->lf();
    return key;
}

// Uses the competences as they come, without limits, so negative ones pull the mean away from
// their answers.
tevec interval_key(const tsmat& answers, const tevec& competence) {
    tevec key(answers.nc());
    for (int i = 1; i <= answers.nc(); ++i) {
        double sum = 0, weights = 0;
        for (int j = 1; j <= answers.nr(); ++j) {
            if (is_missing(answers(j, i))) continue;
            sum += answers(j, i) * competence[j];
            weights += competence[j];
        }
        // Answers 2 and 5 with competences 0.8 and 0.4 give 3.6 / 1.2 = 3. Weights that cancel or
        // are absent would divide by nearly zero, so the sum itself is returned, which is 0 for an
        // item nobody answered.
        key[i] = std::abs(weights) > 1e-7 ? sum / weights : sum;
    }
    return key;
}

}  // namespace kovalt
