#include "dataset/dataset.h"

#include "dataset/node_list_dataset.h"
#include "dataset/older_matrix.h"
#include "target.h"

// The input is a dataset in the single-file form: a header, then its cells.
void kovalt::fuzz::try_input(std::string_view input) {
    const std::string name = "input.kov";
    write_file(name, input);
    tsmatds m = open_dataset(name);
    // A few bytes of node lists may rightly stand for a huge matrix.
    if ((m.nr() + 1.0) * (m.nc() + 1.0) * m.nm() > most_cells) return;

    tolerating_errors([&] {
        for (int k = m.nm(); k >= 1; --k) m.loaddat(k);
    });
    tolerating_errors([&] { load_dataset<tsmat3>(name); });
    tolerating_errors([&] { load_dataset<timat>(name); });
    tolerating_errors([&] { load_dataset<tbmat>(name); });
    tolerating_errors([&] { load_dataset<lmatrix>(name); });
    tolerating_errors([&] { load_dataset<tnodelist>(name); });
    tolerating_errors([&] { ufile(name).loadcol<float>(1); });
}
