#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kovalt {

/// What the beta-centrality and PN-centrality forms last showed, which the command language's beta and pn follow. The
/// forms keep it up to date as their controls change; until they are first shown it holds their defaults. Reach it
/// with ui::remembered<CentralityFormChoices>().
struct CentralityFormChoices {
    /// The items of the beta form's normalization, in the order of ScoreNormalization.
    static constexpr std::array<std::string_view, 4> normalizations{"none", "euclid. norm = n", "ssq = n", "max = 1"};

    int normalization = 2;
    /// As typed in the PN form.
    std::string negative_tie_weight = "2";
};

}  // namespace kovalt
