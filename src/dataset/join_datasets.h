#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/join.h"

namespace kovalt {

/// From the headers of the datasets, whose bare names go into the labels.
[[nodiscard]] Join plan_join(const std::vector<std::string>& names, Dimension along, JoinLabels labels);

/// The whole result of the plan that was made from these names. Holds one matrix of the inputs at a time.
[[nodiscard]] tsmat3 load_joined(const Join& join, const std::vector<std::string>& names);

/// The datasets side by side, labelled by JoinLabels::name_if_ambiguous. One that differs from the first in its rows
/// or matrices is left out, with a warning, which goes to a message box unless another place is given.
[[nodiscard]] tsmat3 JoinDatasetsAsColumns(const std::vector<std::string>& names,
                                           const std::function<void(const std::string&)>& warn = {});

}  // namespace kovalt
