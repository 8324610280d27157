#pragma once

#include <string>

#include "graph/closeness.h"

namespace kovalt {

// The five reports of the older closeness command. Each reads the first matrix of the input, saves its scores and
// shows its log.

struct OlderClosenessRequest {
    std::string input, output;
    /// For geodesic closeness alone.
    UndefinedDistance undefined;
    /// For reciprocal closeness alone.
    double gradient;
};

void RunGeodesicCloseness(const OlderClosenessRequest& request);
/// Also leaves the distances in the scratch folder, as "test.txt".
void RunReciprocalCloseness(const OlderClosenessRequest& request);
void RunReversedDistanceCloseness(const OlderClosenessRequest& request);
void RunAllPathsCloseness(const OlderClosenessRequest& request);
void RunAllTrailsCloseness(const OlderClosenessRequest& request);

}  // namespace kovalt
