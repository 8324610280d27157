#pragma once

#include "graph/treatment.h"
#include "ui/choices.h"

namespace kovalt::ui {

/// "Directed", "Undirected" or "Auto-detect": how a command takes the directions of a network's ties.
class TreatmentChoice final : public RadioGroup {
public:
    TreatmentChoice(std::string_view name, std::string_view caption, Treatment initial = Treatment::auto_detect);

    Treatment treatment() const { return as<Treatment>(); }
    /// Symmetrizes the network by the maximum if it is to be taken as undirected, and says whether it is to be
    /// analysed as directed.
    bool apply(tsmat& network) const { return apply_treatment(network, treatment()); }
    bool apply(tnodelist& network) const { return apply_treatment(network, treatment()); }
};

}  // namespace kovalt::ui
