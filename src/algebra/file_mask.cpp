/*
 * Lists the entries of a folder whose names fit a mask. names_matching splits the mask into folder
 * and pattern, walks the folder's sorted files and folders, and compares each name with matches.
 * Both sides are case-folded and turned into code points first, so "?" stands for a whole
 * character and not for one byte.
 */
#include "algebra/file_mask.h"

#include <algorithm>

#include "base/strings.h"
#include "platform/encoding.h"
#include "platform/paths.h"
#include "storage/dataset_names.h"

namespace kovalt::algebra {
namespace {

/// After a mismatch only the last "*" needs to take one character more, so this is O(name x mask).
bool matches(std::u32string_view name, std::u32string_view mask) {
    std::size_t in_name = 0, in_mask = 0;
    std::size_t star = mask.npos, end_of_starred = 0;
    while (in_name < name.size()) {
        // Past the end of the mask this is 0, which sends an ordinary character to the mismatch
        // branches.
        const char32_t wanted = in_mask < mask.size() ? mask[in_mask] : 0;
        if (wanted == '*') {
            star = in_mask++;
            end_of_starred = in_name;
        } else if (wanted == '?' || wanted == name[in_name]) {
            ++in_mask;
            ++in_name;
        } else if (star != mask.npos) {
            // Goes back to just after the last star, which now swallows one character more. For
            // "abab" and "*ab", the mask runs out after the first "ab"; the star then takes "a",
            // then "ab", and the rest matches.
            in_mask = star + 1;
            in_name = ++end_of_starred;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever is left of the mask may only be stars.
    return mask.find_first_not_of('*', in_mask) == mask.npos;
}

std::u32string folded(std::string_view text) { return to_code_points(fold_case(text)); }

std::vector<std::string> sorted_entries(const std::string& folder) {
    std::vector<std::string> entries = files_in(folder);
    std::ranges::copy(folders_in(folder), std::back_inserter(entries));
    // The sort is stable and files were put in first, so a file precedes a folder whose folded
    // name is equal.
    std::ranges::stable_sort(entries, {}, folded);
    return entries;
}

}  // namespace

std::vector<std::string> names_matching(std::string_view mask) {
    const bool headers_only = extension_of(mask).empty();
    std::string pattern = file_name_of(mask);
    // Names are compared with their extension on, so "net?" needs the extension added to fit,
    // whereas the star in "net*" takes it in by itself.
    if (headers_only && is_one_of('?', pattern)) pattern += header_extension;

    std::vector<std::string> names;
    for (const std::string& entry : sorted_entries(absolute_path(join_path(folder_of(mask), ".")))) {
        if (headers_only && !EqualNoCase(extension_of(entry), header_extension)) continue;
        // Names aren't made unique: two files that differ just in extension give the same name
        // twice.
        if (matches(folded(entry), folded(pattern))) names.push_back(without_extension(entry));
    }
    return names;
}

}  // namespace kovalt::algebra
