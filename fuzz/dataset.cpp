#include "dataset/dataset.h"

#include "dataset/node_list_dataset.h"
#include "dataset/nonzero_file_cells.h"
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
    tolerating_errors([&] {
        ufile file(name, Generation::older);
        for (int k = 1; k <= file.header().nm(); ++k) {
            file.seekmatrix(k);
            for_each_nonzero_cell<std::int16_t>(file, file.header().nr(), [](int, int, std::int16_t) {});
        }
    });
}
