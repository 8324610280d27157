#pragma once

#include <string>
#include <string_view>

#include "core/matrix3.h"
#include "numeric/similarity/proximity.h"

// A whole dataset as one SQLite file with the extension ".kovdb".

namespace kovalt {

/// What a database says about its data beyond what a header can.
struct DatabaseNotes {
    /// What the entities of each dimension are, such as "Actors".
    std::string row_mode, column_mode, matrix_mode;
    Proximity proximity = Proximity::similarity;
};

struct StoredDataset {
    tsmat3 matrices;
    DatabaseNotes notes;
};

/// Replaces the database of that name as a whole or not at all.
void savetsmat3(const tsmat3& m, std::string_view name, const DatabaseNotes& notes = {});

/// Any failure is the FileError "Problems loading " and the file's name.
[[nodiscard]] StoredDataset loadtsmat3(std::string_view name);

}  // namespace kovalt
