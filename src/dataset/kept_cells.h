#pragma once

#include <string>

#include "base/datatype.h"
#include "core/matrix.h"

namespace kovalt {

/// The cell type in which a dataset that an editor opened is saved again: its own type where that holds every cell
/// as it is, so that a save changes no cell that nobody touched, else the narrowest of bytes, 16-bit and 32-bit
/// integers, singles and doubles that does. Integer types hold no missing cell. A single holds every single, and a
/// number whose shortest text as a single reads back as the number itself, as a typed 0.1 does. Cells of 0 and 1
/// that were Booleans, which no save writes, become bytes.
class CellTypeChoice {
public:
    void see(double x);
    void see(const tdmat& m);
    /// For a dataset whose cells were of type `kept`.
    datatype chosen(datatype kept) const;

private:
    bool holds(datatype dt) const;

    bool bytes_ = true, shorts_ = true, integers_ = true, singles_ = true;
};

/// Cells of this type are wider than singles hold exactly (32-bit integers, doubles), so an editor keeps them as
/// doubles.
bool wider_than_single(datatype dt);

/// The matrix in single precision, labels and title included.
tsmat as_singles(const tdmat& m);

/// What a save over a dataset that an editor opened keeps of it: its title, and its cell type as far as that holds
/// the cells. Empty for new data, which is saved in single precision with no title.
struct KeptDataset {
    datatype type = datatype::nodt;
    std::string title;
};

}  // namespace kovalt
