#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datatype.h"
#include "platform/file.h"

namespace kovalt {

/// The day a header was written, and how its labels are encoded.
struct drec {
    /// The last two digits.
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    /// 1 is Sunday.
    std::uint16_t dow = 0;
    /// 0: slots of 10 bytes; 1: slots of 20 bytes; 2: counted 8-bit text; 3: counted UTF-16.
    std::uint16_t labtype = 0;
};

/// What a header file says about the cells of its dataset.
struct DatasetHeader {
    struct Side {
        int size = 1;
        /// One for each position, or none.
        std::vector<std::string> labels;
    };

    int nr() const { return rows.size; }
    int nc() const { return columns.size; }
    int nm() const { return matrices.size; }

    datatype dt = datatype::singledt;
    Side columns, rows, matrices;
    std::string title;

    /// As read: 4010, 4020, 5000, 6000 or 6404. The writer chooses its own version and date.
    int version = 0;
    drec date;
};

/// Reads a header of any version, leaving the file at its end. Dimensions beyond the third are passed over. Throws
/// FileError for a header that is cut short or makes no sense, having allocated no more than the file can fill.
DatasetHeader read_header(InputFile& file);

/// The largest size believed where the data cannot vouch for it: the columns of a node list, the other sides of a
/// dataset without cells.
inline constexpr int largest_unbacked_size = 10'000'000;

/// Throws FileError unless what remains of the data holds the cells that the header announces. It may hold more:
/// a reader reads only those, and an edit of the header keeps them all.
void check_data_size(const DatasetHeader& header, std::string_view header_path, const InputFile& data);
/// The words of check_data_size's failure for `data_bytes` of data, or none where they hold the cells announced.
std::optional<std::string> data_shortfall(const DatasetHeader& header, std::string_view header_path,
                                          std::string_view data_path, std::int64_t data_bytes);
/// Tells the user (warn_about_data) of cells in `data_bytes` of data beyond those that the header announces.
void warn_of_surplus_cells(const DatasetHeader& header, std::string_view header_path, std::string_view data_path,
                           std::int64_t data_bytes);
/// The bytes of the cells that the header announces, for a header that check_data_size has let pass; none for a
/// node-list file.
std::optional<std::int64_t> announced_data_bytes(const DatasetHeader& header);

/// Which version is written. Every style turns to 6404 when a dimension does not fit 16 bits.
enum class HeaderStyle {
    /// By the settings FileVersion and FileVersionMethod. Labels lose their tab characters.
    newer,
    /// 6000, or 5000 when the setting UnicodeLabels is off.
    older,
    /// 5000, or 6000 when a label does not fit the 8-bit code page: that of the imports and the matrix browser.
    tkv5dataset,
};

struct HeaderFormat {
    HeaderStyle style = HeaderStyle::newer;
    /// Stands in for the setting FileVersion, or for the 6000 to which the style tkv5dataset turns.
    std::optional<int> version;
};

/// The bytes of a header dated today. Titles and labels are cut to what the version can hold, after a whole character.
std::string encode_header(const DatasetHeader& header, const HeaderFormat& format);

/// The most characters of a title, which every header keeps behind a length byte in the 8-bit code page.
inline constexpr int longest_title = 255;
/// Why a header cannot keep the title as it stands, in words; none where it can.
std::optional<std::string> title_problem(std::string_view title);

/// The most characters of a label that any header keeps: a label's bytes are counted in 16 bits, and the widest
/// labels take two bytes for each character.
inline constexpr int longest_held_label = (INT16_MAX - 1) / 2;

/// What the header that encode_header writes keeps of a label.
struct LabelRoom {
    int version;

    /// In characters; a character beyond the 16-bit ones takes two where the labels are UTF-16.
    int longest() const;
    bool holds(std::string_view label) const;
};
LabelRoom label_room(const DatasetHeader& header, const HeaderFormat& format);

/// The same bytes in three parts, for a result with more rows than their labels could be held for: head(), then
/// each row's label by append_row_label, in order, then tail(). A label costs what its bytes cost.
class HeaderEncoder {
public:
    /// The header's sizes are final; its rows are labelled when it has any, and its own row labels are not looked at.
    /// Throws std::logic_error for the style tkv5dataset, whose version depends on every label.
    HeaderEncoder(DatasetHeader header, const HeaderFormat& format);

    const DatasetHeader& header() const { return header_; }
    [[nodiscard]] std::string head() const;
    void append_row_label(std::string& bytes, std::string_view label) const;
    [[nodiscard]] std::string tail() const;

private:
    DatasetHeader header_;
    HeaderStyle style_;
    int version_;
};

}  // namespace kovalt
