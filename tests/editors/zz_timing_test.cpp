/*
 * Prints how many milliseconds the steps of the grid editor and the DL editor take on a 1000 by
 * 1000 dataset, beside a plain load and save as the yardstick. It expects nothing of the times.
 * The DL steps share one grid, so trimming and converting work on what loading and fitting left
 * there.
 */
#include <chrono>
#include <cstdio>
#include "editors/grid_editor/grid_book.h"
#include "editors/dl_editor/dl_conversion.h"
#include "editors/dl_editor/dl_loading.h"
#include "support/datasets.h"
namespace kovalt::test {
namespace {
struct Timing : Sandbox {};
TEST_F(Timing, Steps) {
    tsmat m(1000, 1000);
    for (int i = 1; i <= 1000; ++i) { m.rdvn.append("r" + std::to_string(i)); m.cdvn.append("c" + std::to_string(i));
        // Values run from 0 to 12.375 in steps of 0.125, which a float holds exactly; cell (1, 1)
        // is 8 / 8 = 1.
        for (int j = 1; j <= 1000; ++j) m(i, j) = (i * 7 + j) % 100 / 8.0f; }
    save_dataset("net", m);
    auto now = [] { return std::chrono::steady_clock::now(); };
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    for (int round = 0; round < 3; ++round) {
        auto p0 = now();
        tsmat plain = load_dataset<tsmat>("net");
        save_dataset("plain", plain);
        auto p1 = now();
        GridBook book;
        auto t0 = now();
        book.loadkovalt("net");
        auto t1 = now();
        book.saveallkovalt("out");
        auto t2 = now();
        tstringdb grid;
        DLOptions o = load_dataset_into_grid(grid, "net", DisplayFormat::matrix, {});
        auto t3 = now();
        fit_to_contents(grid);
        auto t4 = now();
        runtrim(grid);
        auto t5 = now();
        convert_grid(grid, o, "out2");
        auto t6 = now();
        std::fprintf(stderr, "plain %.1f | book load %.1f save %.1f | dl load %.1f fit %.1f trim %.1f convert %.1f\n", ms(p0,p1), ms(t0,t1), ms(t1,t2), ms(t2,t3), ms(t3,t4), ms(t4,t5), ms(t5,t6));
    }
}
}
}
