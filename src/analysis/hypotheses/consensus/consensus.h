#pragma once

#include <string>

#include "base/text_sink.h"
#include "core/matrix3.h"

namespace kovalt {

// Cultural consensus analysis ("Culture as consensus: a theory of culture and informant accuracy", American
// Anthropologist 88, 1986): how far respondents share one culture's answers, each respondent's competence in it, and
// the answers that culture holds correct.

enum class ConsensusModel { covariance, multiple_choice, interval };
/// How a dataset holds the answers: a similarity matrix among respondents (no answers), a row of answers for each
/// respondent, or one matrix for each respondent that is square and symmetric, square, or of any shape.
enum class ConsensusLayout { similarity, profiles, proximities, networks, matrices };

/// Respondents by items, labelled. Proximities give the cells below the diagonal row by row, networks every cell off
/// the diagonal, matrices every cell; profiles give the columns of each matrix in turn.
[[nodiscard]] tsmat consensus_answers(const tsmat3& input, ConsensusLayout layout);

/// The distinct answers, ascending.
[[nodiscard]] tsvec consensus_alternatives(const tsmat& answers);

struct Agreement {
    /// Respondents by respondents, 1 on the diagonal.
    tsmat matrix;
    /// Some pairs had no agreement to compute, and got 0.
    bool incalculable = false;
};

/// Covariance over pi (1 - pi), the share of matching answers corrected for the number of alternatives, or the
/// correlation, over the items that both answered.
[[nodiscard]] Agreement consensus_agreement(const tsmat& answers, ConsensusModel model, double pi);

struct Competence {
    tevec competence, diagnostic;
    double eigenvalue = 0, diagnostic_eigenvalue = 0;
    /// 100 when the second factor vanishes.
    double eigenratio = 0;
    int negative = 0;
    bool converged = false, diagnostic_converged = false;
};

/// One factor of the agreement by minimum residuals, then a second of what it leaves. O(iterations x respondents^2).
[[nodiscard]] Competence consensus_competence(tsmat agreement);

/// The two lines that judge the fit.
[[nodiscard]] std::pair<std::string, std::string> consensus_assessment(const Competence& c);

/// For each item the answer of the largest competence-weighted vote ("Test theory without an answer key", Psychometrika
/// 53, 1988), competences held within 1E-7 and 0.9999999; the smallest answer wins a tie, and an item without answers
/// has 0. With `details`, a table of the answers for each item.
[[nodiscard]] tevec multiple_choice_key(const tsmat& answers, tevec competence, const tsvec& alternatives,
                                        TextSink* details);
/// The competence-weighted mean answer of each item.
[[nodiscard]] tevec interval_key(const tsmat& answers, const tevec& competence);

}  // namespace kovalt
