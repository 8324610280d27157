#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "storage/header.h"
#include "storage/stored_header.h"

namespace kovalt {

/// A dataset's header as the header editors show and change it, without its cells.
class HeaderModel {
public:
    /// Reads the header alone, so that one whose data file is too short for its cells, or missing, can be seen
    /// (shortfall). Tells the user of cells beyond those it announces as a load does (warn_about_data). Throws
    /// FileError, naming the dataset, if the header cannot be read.
    static HeaderModel open(std::string_view name);

    const DatasetHeader& header() const { return stored_.header; }
    /// The name it was opened or last saved under.
    const std::string& name() const { return name_; }
    /// The name of its cell type, such as SINGLE.
    std::string cell_type() const;
    /// Year (two digits), month and day, such as 26-1-9.
    std::string date() const;
    /// Why the data file cannot hold the cells that the header announces; none if it can.
    std::optional<std::string> shortfall() const { return stored_.shortfall(); }
    /// Whether both were read from one save of one dataset, under whatever names.
    bool same_save(const HeaderModel& other) const {
        return stored_.header_path == other.stored_.header_path && stored_.stamp == other.stored_.stamp;
    }

    /// Writes `edited`, whose sizes and cell type must be those read, as a header of that version. On the dataset
    /// opened, the data file stays as it is; on another, it becomes a copy of every byte of it under the new header,
    /// replacing any dataset of that name as a whole. Either way the dataset opened must still be the save that was
    /// read or last saved here, or nothing is written and Error says so: another program's save meanwhile is never
    /// given this header. The user hears of cells that the data file holds beyond those announced, which loads leave
    /// unread. Afterwards the model holds the new header under the target's name. Throws FileError, with the words
    /// of shortfall where the data file is missing still.
    void save(const DatasetHeader& edited, int version, std::string_view target);

private:
    StoredHeader stored_;
    std::string name_;
};

}  // namespace kovalt
