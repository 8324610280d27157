#pragma once

#include <string>

#include "base/text_file.h"
#include "core/matrix.h"
#include "dataset/long_labels.h"
#include "formats/dl/layouts.h"
#include "platform/error.h"

namespace kovalt {

/// The options that a DL header sets.
struct dlrecord {
    /// The row, column and matrix labels are embedded in the data.
    bool erl = false;
    bool ecl = false;
    bool ell = false;
    /// The data include the diagonal cells.
    bool diagonal = true;
    /// Cells that the data do not give are 0, not missing.
    bool rec2zero = false;
    bool symmet = false;
    /// Rows and columns are to be sorted by their labels.
    bool alpha = false;
    DLFormat format = DLFormat::fullmatrix;
    /// The files of the data, of stop words and of a design. The readers use none of them.
    std::string dfn;
    std::string igfn;
    std::string designfn;

    bool embeds(Dimension d) const { return d == Dimension::rows ? erl : d == Dimension::columns ? ecl : ell; }
};

struct DLHeader {
    /// The declared shape, the title, the comments and the listed labels; no cells.
    tsmat description;
    dlrecord record;
    /// False while the data are in another file that has not been opened.
    bool data_follow = false;
    LabelsCutWhenRead cut_when_read;
};

/// The user gave up on a DL file at a message box.
class DLCancelled : public Stopped {};

/// Shows an error that the reader can pass over, and throws DLCancelled unless the user wants that.
void ask_to_read_on(std::string_view complaint);

/// Reads the keywords of a DL file, and leaves the text at the line after the DATA statement. Throws Error for a text
/// that is no DL, names an unknown layout or has no data.
DLHeader ReadDLHeader(TextReader& text);

}  // namespace kovalt
