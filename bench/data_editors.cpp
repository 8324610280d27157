// The data editors' ways in and out on a labelled square dataset, against reading and writing it plainly.

#include <string>
#include <string_view>

#include "core/matrix.h"
#include "dataset/dataset.h"
#include "driver/scripted_user.h"
#include "editors/grid_editor/grid_files.h"
#include "harness.h"

namespace kovalt::bench {
namespace {

constexpr int side = 1000;

void save_labelled_square(std::string_view name) {
    tsmat m(side, side);
    for (int i = 1; i <= side; ++i) {
        m.rdvn.append("row" + std::to_string(i));
        m.cdvn.append("col" + std::to_string(i));
        // Gives eighths from 0 to 124.875, which a float holds exactly and three decimals write in
        // full. Cell (1, 1) has 7919 + 104729 = 112648, remainder 648, and so 81. The largest sum,
        // 112,648,000, fits an int.
        for (int j = 1; j <= side; ++j) m(i, j) = static_cast<float>((i * 7919 + j * 104729) % 1000) / 8;
    }
    save_dataset(name, m);
}

double plain_load_and_save() {
    // Needs "net" to have been saved already; both jobs below do so first.
    return seconds([] { save_dataset("plain", load_dataset<tsmat>("net")); });
}

/// The script timed in a suite whose editor is already open.
double in_open_editor(std::string_view open, std::string_view script) {
    std::string messages;
    test::ScriptedUser user([&](test::Seen kind, std::string_view text) {
        if (kind == test::Seen::message) messages += text;
    });
    // Opening the editor stays outside the timing, but a message it shows still counts as a
    // failure below.
    user.play(open);
    const double best = seconds([&] { user.play(script); });
    if (!messages.empty()) throw std::runtime_error(messages);
    return best;
}

const Job dl_editor("DL editor, load a labelled 1,000 x 1,000 dataset as a matrix, save it as a full matrix",
                    "loading and saving the dataset", 4, [] {
                        save_labelled_square("net");
                        // The script starts by loading, so a repeated run does not depend on what
                        // the last one left in the editor. The name "copy" is chosen before the
                        // click on SaveBtn that uses it.
                        const double ours = in_open_editor("command DLEditor1Click", R"(
                            click LoadKovaltBtn
                            set kovaltfn = net
                            set DisplayFormat = Matrix (tabular form)
                            ok
                            choose copy
                            click SaveBtn)");
                        return Measurement{ours, plain_load_and_save()};
                    });

const Job grid_editor("Matrix editor, load a labelled 1,000 x 1,000 dataset and save all its sheets",
                      "loading and saving the dataset", 4, [] {
                          save_labelled_square("net");
                          test::ScriptedUser user([](test::Seen, std::string_view) {});
                          // The script is empty: only the callback matters, which shows the editor
                          // before the timing starts. `user` has to outlive the calls below.
                          user.play("", [] { grid_editor_show(); });
                          // Calls the editor's own functions directly, so no script or dialog is
                          // part of the time.
                          const double ours = seconds([] {
                              grid_editor_loadfile("net");
                              grid_editor_saveallkovalt("copy");
                          });
                          return Measurement{ours, plain_load_and_save()};
                      });

}  // namespace
}  // namespace kovalt::bench
