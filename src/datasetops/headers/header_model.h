#pragma once

#include <string>
#include <string_view>

#include "storage/header.h"

namespace kovalt {

/// A dataset's header as the header editors show and change it, without its cells.
class HeaderModel {
public:
    /// Throws FileError, naming the dataset, if its header cannot be read.
    static HeaderModel open(std::string_view name);

    const DatasetHeader& header() const { return header_; }
    /// The name it was opened or last saved under.
    const std::string& name() const { return name_; }
    /// The name of its cell type, such as SINGLE.
    std::string cell_type() const;
    /// Year (two digits), month and day, such as 26-1-9.
    std::string date() const;

    /// Writes `edited`, whose sizes and cell type must be those read, as a header of that version. On the dataset
    /// opened, the cells stay as they are; on another, it becomes a copy of the cells under the new header, replacing
    /// any dataset of that name as a whole. Afterwards the model holds the new header under the target's name. Throws
    /// FileError.
    void save(const DatasetHeader& edited, int version, std::string_view target);
    /// Tells the user (warn_about_data) of cells that the data file now holds beyond those its header announces,
    /// which a save leaves out. A run that saves asks this first, since the form may have read the header while it
    /// was filled in, which says nothing. Silent if the dataset cannot be read: the save says why.
    void warn_of_cells_left_out() const;

private:
    DatasetHeader header_;
    std::string name_;
};

}  // namespace kovalt
