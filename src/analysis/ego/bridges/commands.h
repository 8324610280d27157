#pragma once

namespace kovalt {

/// Two forms that no menu shows: the bridging extents of every tie with their node statistics, and the fields of the
/// boundary-spanning measures, which compute nothing yet.
void ShowKLocalBridgesVariant();
void ShowBoundarySpanning();

}  // namespace kovalt
