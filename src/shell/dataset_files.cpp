#include "shell/dataset_files.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

struct Move {
    std::string from;
    std::string to;
    /// The new name was typed otherwise than the old one.
    bool retyped;

    /// The target is the source's own name in other letters, which the look-up ignoring case finds, or as the folder
    /// spells it already, as in a pair spelt two ways that a rename in letter case alone spells one way.
    bool changes_case_only() const { return retyped && resolve_path(to) == resolve_path(from); }

    bool is_possible() const {
        if (!file_exists(from)) return false;
        return changes_case_only() ||
               (!file_exists(to) && !folder_exists(to) && folder_exists(folder_of(absolute_path(to))));
    }
};

/// A rename that cannot be made as the names look by their paths, or whose move failed, says so in the words of
/// another user's link where one stands on the way now, as it would have had it stood there from the start: the path's
/// look follows a link that the walk refuses.
void refuse_through_link(const DatasetFiles& from, const DatasetFiles& to) {
    try {
        (void)look_at_name(from.header, "rename");
        (void)look_at_new_name(to.header);
    } catch (const RefusedWrite&) {
        throw;
    } catch (const FileError&) {
    }
}

}  // namespace

void copy_dataset(std::string_view source, std::string_view target) {
    const DatasetFiles files = files_to_write(source);
    const DatasetPlaces to = places_to_write(target);
    // The source's form is chosen in the folder that its walk opens, as every read chooses it; a name that stands for
    // none is looked at as the files that it would name, which then say why they cannot be read.
    std::optional<DatasetPlaces> read = places_to_read(source);
    const DatasetPlaces from = read ? *std::move(read) : places_to_copy(files);
    if (same_file(from.header, to.header)) throw FileError(from.files.header + " cannot be copied onto itself.");
    copy_dataset_files(from, to);
}

Renaming rename_dataset(std::string_view old_name, std::string_view new_name) {
    DatasetFiles from, to;
    bool retyped = false;
    try {
        from = files_to_write(old_name);
        to = files_to_create(new_name, from.is_single_file());
        // A name kept for hidden files, which an earlier version let a dataset take, differs from any new one.
        retyped = is_reserved_name(file_name_of(from.header)) ||
                  files_to_create(old_name, from.is_single_file()).header != to.header;
    } catch (const RefusedWrite&) {
        if (!from.header.empty()) throw;  // the new name, in words of its own
        return {{StripQuotes(old_name)}};
    } catch (const FileError&) {
        return {from.header.empty() ? std::vector{StripQuotes(old_name)} : from.paths()};
    }
    // A save of the pair that another program is making, or that was cut short with its header in place, leaves the
    // data file missing until it ends or is finished, as a load would wait for or finish it.
    if (!from.is_single_file()) await_pair(from.header, "rename");
    if (from.is_single_file()) {
        const Move file{from.header, to.header, retyped};
        const bool taken = HeaderFileExists(new_name) && !file.changes_case_only();
        if (taken || !file.is_possible()) {
            refuse_through_link(from, to);
            return {{file.from}};
        }
    } else {
        std::vector<std::string> unmoved;
        for (const Move& move : {Move{from.header, to.header, retyped}, Move{from.data, to.data, retyped}}) {
            if (!move.is_possible()) unmoved.push_back(move.from);
        }
        if (!unmoved.empty()) {
            refuse_through_link(from, to);
            return {unmoved};
        }
    }
    try {
        // The form that the old name stands for is chosen again in the folder that the move's walk opens, where it
        // acts.
        move_dataset(old_name, new_name);
    } catch (const RefusedWrite&) {
        throw;
    } catch (const StoppedWaiting&) {
        throw;
    } catch (const DiskFull& full) {
        return {{from.header}, full.what()};
    } catch (const FileError&) {
        refuse_through_link(from, to);
        return {{from.header}};
    }
    return {};
}

Deletion delete_datasets(const std::vector<std::string>& names) {
    Deletion result;
    const auto is_blank = [](const std::string& line) { return StripExtension(Trim(line)).empty(); };
    for (auto line = names.begin(); line != names.end(); ++line) {
        if (is_blank(*line)) continue;
        DatasetFiles files;
        try {
            files = files_to_write(Trim(*line));
        } catch (const FileError&) {
            continue;  // the name of a folder
        }
        try {
            // The form is chosen in the folder that the removal's walk opens, where it acts.
            const Removal removal = remove_dataset(Trim(*line));
            if (removal) ++result.deleted;
            if (!removal.lasting) {
                result.said.push_back(fmt::format(
                    "{} was deleted, though the removal may not last through a power cut: the disk did not confirm it.",
                    files.header));
            }
            continue;
        } catch (const RefusedWrite& refused) {
            result.said.emplace_back(refused.what());
        } catch (const DiskFull& full) {
            result.said.emplace_back(full.what());
        } catch (const StoppedWaiting& stopped) {
            // STOP ends the Delete: this dataset and those after it stay, untried.
            result.said.emplace_back(stopped.what());
            std::copy_if(line, names.end(), std::back_inserter(result.remaining), std::not_fn(is_blank));
            break;
        } catch (const FileError&) {
        }
        result.remaining.push_back(*line);
    }
    return result;
}

}  // namespace kovalt
