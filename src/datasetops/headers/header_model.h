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

private:
    DatasetHeader header_;
    std::string name_;
};

}  // namespace kovalt
