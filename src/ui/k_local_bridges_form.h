#pragma once

namespace kovalt::ui {

/// The two forms of K-Local Bridges, which differ in their report and their progress. The full one prints (while
/// small) and saves the extents of every matrix, follows its progress with a bar of its own, and adds node statistics
/// for a single matrix. The short one keeps the last matrix, prints it whole, adds its node statistics, and follows its
/// progress in the progress window, which names each node with its number of alters and offers STOP.
enum class KLocalBridges { full, short_report };

void show_k_local_bridges(KLocalBridges form);

}  // namespace kovalt::ui
