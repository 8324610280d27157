#pragma once

#include "core/matrix.h"

namespace kovalt {

/// Two-dimensional coordinates whose city-block distances fit the geodesic distances of a square network, ties taken
/// in either direction and unreachable pairs at distance n.
///
/// The start places the two farthest nodes on the x axis and triangulates every other node from them, mirrored to
/// the side of the node farthest from both; a gradient descent then takes steps of a tenth of the gradient while the
/// stress (the root of the squared misfits over the summed trial distances) falls, for at most 50 steps (25 above 50
/// nodes), until it changes by less than 0.001. One node sits at the origin and two nodes on the x axis, without a
/// descent. O(n m) for the distances and O(n^2) for each step.
[[nodiscard]] tsmat MdsCoordinatesFromNetwork(const tsmat& network);

}  // namespace kovalt
