// Editor windows that show a whole dataset.

#include <stdexcept>

#include <fmt/format.h>

#include "dataset/dataset.h"
#include "driver/scripted_user.h"
#include "harness.h"

namespace kovalt::bench {
namespace {

constexpr int side = 1000;

/// A dense valued 1,000 x 1,000 matrix with labels on both sides.
void write_labelled_square(const std::string& name) {
    tsmat m;
    m.allocsize(side, side, 1);
    for (int i = 1; i <= side; ++i) {
        m.rdvn.append(fmt::format("actor{}", i));
        m.cdvn.append(fmt::format("actor{}", i));
        // Values are eighths from 0 to 124.875, which a float holds exactly; cell (1, 1) is 112648
        // % 1000 / 8 = 81. The largest sum, 112,648,000, still fits an int.
        for (int j = 1; j <= side; ++j) m(i, j) = float((i * 7919 + j * 104729) % 1000) / 8;
    }
    save_dataset(name, m);
}

const Job spreadsheet("Spreadsheet for KOVALT: Open a labelled 1,000 x 1,000 dataset until painted, then Save",
                      "load and save the dataset", 4, [] {
                          write_labelled_square("square");
                          std::string messages;
                          // Messages are gathered here and raised after the timing, so a run that
                          // reported something instead of opening or saving does not count as a
                          // time.
                          test::ScriptedUser user([&](test::Seen kind, std::string_view text) {
                              if (kind == test::Seen::message) messages += text;
                          });
                          // Opening the editor itself stays outside the timing.
                          user.play("command edit1Click");
                          const double ours = seconds([&] {
                              user.play("choose square.##h\nclick Open1");
                              // Painting is forced inside the timed work; otherwise it could wait
                              // until after the clock had stopped.
                              paint_windows("KOVALT Spreadsheet");
                              user.play("click Save1");
                          });
                          if (!messages.empty()) throw std::runtime_error(messages);
                          const double plain = seconds([] {
                              // The copy goes to another name, so "square" stays as the editor
                              // saved it.
                              const tsmat3 m = load_dataset<tsmat3>("square");
                              save_dataset("copy", m);
                          });
                          return Measurement{ours, plain};
                      });

}  // namespace
}  // namespace kovalt::bench
