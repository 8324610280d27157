#include "storage/scratch_datasets.h"

#include "platform/paths.h"
#include "platform/scratch_names.h"
#include "storage/dataset_files.h"

namespace kovalt {
namespace {

/// The number of the name taken in the folder, from `first` on, where the name of number k is name_of(k).
int take(std::string_view folder, int first, const std::function<std::string(int)>& name_of) {
    return take_scratch_name(folder, first, [&](int k) {
        std::vector<std::string> files;
        for (const std::string& path : files_to_create(name_of(k), false).paths()) files.push_back(file_name_of(path));
        return files;
    });
}

}  // namespace

std::string take_scratch_dataset(std::string_view name) {
    const std::string stem = file_name_of(name);
    const auto name_of = [&stem](int k) { return k == 1 ? stem : stem + "-" + std::to_string(k); };
    return join_path(folder_of(name), name_of(take(folder_of(name), 1, name_of)));
}

int take_numbered_scratch_dataset(std::string_view prefix, int first) {
    const std::string stem = file_name_of(prefix);
    return take(folder_of(prefix), first, [&stem](int k) { return stem + std::to_string(k); });
}

}  // namespace kovalt
