#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// How much the crew of one film had worked together on earlier films.
struct CrewMeasures {
    int size = 0;
    /// Percentage of member pairs that met on an earlier film.
    double density = missing;
    /// Earlier films shared, per member pair.
    double average_tie = missing;
    /// Percentage of member pairs at most two steps apart through earlier films.
    double close_ties = missing;
    /// 100 (1 - distinct earlier films / member appearances on them).
    double collaboration = missing;
    /// How far the members' earlier appearances crowd on few films, from 0 to 100.
    double concentration = missing;
    /// The pairs at distance 2 or less, for the report.
    std::int64_t close_pairs = 0;
};

/// The measures of film f of `ab` (persons by films, non-zero for a part), over the films of an earlier year.
/// Co-appearance counts are 64-bit.
CrewMeasures crew_measures(const timat& ab, const tivec& years, int f);

}  // namespace kovalt
