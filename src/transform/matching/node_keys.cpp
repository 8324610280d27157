/*
 * Derives one node key per call: unlabelled node 3 of file ties becomes ties-3.
 */
#include "transform/matching/node_keys.h"

#include "storage/dataset_names.h"

namespace kovalt {

std::string node_key(const tsmat& network, const std::string& file, int j) {
    if (!network.rdvn.isempty()) return network.rdvn.labelget(j);
    return file + "-" + std::to_string(j);
}

}  // namespace kovalt
