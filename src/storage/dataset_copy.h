#pragma once

#include "storage/dataset_files.h"
#include "storage/header.h"
#include "storage/stored_header.h"

namespace kovalt {

/// Copies header and cells byte for byte, also between a pair of files and the single-file form. Replaces the target
/// as a whole or not at all. Reads the source at the places where its look found its files (places_to_copy), through
/// the links that a write would follow, so that another user's link in a folder that others may write copies none of
/// this user's files elsewhere. Writes at the places where a save's look found the target's files (places_to_write).
/// Throws FileError.
void copy_dataset_files(const DatasetPlaces& from, const DatasetPlaces& to);
/// The places of a dataset's files to copy, each looked at once as a read that copies it (look_to_read), where
/// copy_dataset_files opens them.
DatasetPlaces places_to_copy(const DatasetFiles& from);
/// The same, from the files of a dataset that are looked at once (places_to_copy), for a copy that asks nothing of
/// its source's places first.
void copy_dataset_files(const DatasetFiles& from, const DatasetPlaces& to);

/// Copies the cells byte for byte, keeping their type, under another header, so that they are read in its shape.
/// Throws FileError, with the target unchanged, if the header announces more cells than there are; cells beyond
/// those it announces are left out, as a load would leave them unread. The cost is one pass over the file, with a
/// buffer of memory.
void copy_cells_under_header(const DatasetPlaces& from, const DatasetPlaces& to, DatasetHeader header,
                             const HeaderFormat& format = {});
/// The same for an edit of the header of the dataset at the places `from` (places_to_read) that was read as `read`,
/// to the places where the save's look found the target's files (places_to_write), which copies the cells whole, also
/// those
/// beyond the ones the header announces: unless `from` is still that save, nothing is written and the result is none.
/// Otherwise the user hears of those further cells, which loads leave unread (warn_about_data), and the result is the
/// target as written.
[[nodiscard]] std::optional<SaveStamp> copy_cells_under_header_at(const DatasetPlaces& from, const SaveStamp& read,
                                                                  const DatasetPlaces& to, DatasetHeader header,
                                                                  const HeaderFormat& format = {});

}  // namespace kovalt
