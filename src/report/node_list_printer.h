#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "core/node_list.h"

namespace kovalt {

enum class EmptyLists { shown, skipped };

/// The title, then for each ego its label and the labels of its alters, each after the separator.
void displayaslist(TextSink& out, const tnodelist& list, std::string_view separator,
                   EmptyLists empty_lists = EmptyLists::shown);

/// The same for a list whose rows are paths: "a -> b -> c".
void displaypaths(TextSink& out, const tnodelist& paths);

}  // namespace kovalt
