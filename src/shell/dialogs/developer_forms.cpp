/*
 * Puts five small developer windows on a common base that leaves only a close button, so their
 * work mostly hangs on their own buttons' click handlers. Two of them load a dataset, one to show
 * its cells in a grid and the other to time the loading. The random picker is the exception: it
 * brings OK back and works in run(). Nothing computed here is handed back to the rest of the
 * program; the results stay in the windows.
 */
#include "base/number_text.h"
#include "base/random.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/older_matrix.h"
#include "shell/commands.h"
#include "shell/timer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// A form that has nothing to accept, only to close.
class TrialForm : public ui::Form {
protected:
    // Derived constructors run after this one and may undo parts of it: one makes OK visible
    // again, another captions the closing button Exit.
    explicit TrialForm(std::string_view caption) : Form(caption) {
        OKBtn.set_visible(false);
        CancelBtn.set_caption("&Close");
        HelpBtn.set_visible(false);
    }
};

class Ttestgrid final : public TrialForm {
public:
    Ttestgrid() : TrialForm("testgrid") {
        add(Open.hint("Open"), grid1);
        Open.on_click([this] { loadkovalt(); });
    }

private:
    void loadkovalt() {
        const auto file = ui::pick_file_to_open({"Kovalt files|*.##h", ".##h"});
        if (!file) return;
        const tsmat m = load_dataset(file->path);
        // The matrix counts from 1, so the grid gets one row and one column more, and row 0 and
        // column 0 stay blank. A 2 by 3 matrix gives 3 rows of 4 texts, with values from
        // cells[1][1] to cells[2][3].
        std::vector<ui::Texts> cells(m.nr() + 1, ui::Texts(m.nc() + 1));
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nc(); ++j) cells[i][j] = FloatToStrPad(m(i, j), 0, 2);
        }
        grid1.set_cells(cells);
    }

    ui::Button Open{"Open", "&Open"};
    ui::Grid grid1{"grid1"};
};

class Ttestunicode final : public TrialForm {
public:
    Ttestunicode() : TrialForm("testunicode") {
        add(Edit1, Edit2, ui::row(Label1, Label2));
        add_button(Button1);
        Button1.on_click([this] {
            const int characters = text_width(Edit1.text());
            Label1.set_caption(std::to_string(characters));
            Label2.set_caption(std::to_string(2 * characters));
            Edit2.set_text(Edit1.text());
        });
    }

private:
    ui::Edit Edit1{"Edit1", "Text:"};
    ui::Edit Edit2{"Edit2", "Copy:"};
    ui::Label Label1{"Label1", "Label1"};
    ui::Label Label2{"Label2", "Label2"};
    ui::Button Button1{"Button1", "Button1"};
};

class TVisualizer final : public TrialForm {
public:
    TVisualizer() : TrialForm("  Visualizer") { add(ui::row(LoadNetwork, LoadAttributes), Layout); }

private:
    ui::Button LoadNetwork{"LoadNetwork", "Load Network"};
    ui::Button LoadAttributes{"LoadAttributes", "Load Attributes"};
    ui::ComboBox Layout{"Layout", "Layout", {"Graph", "Circle"}};
};

class TForm5 final : public TrialForm {
public:
    TForm5() : TrialForm("Team Picker") {
        add(Memo1);
        // The base has hidden OK, but run() is reached through it here.
        OKBtn.set_visible(true);
    }

private:
    // Seeding is kept out of run(), so that repeated draws go on from one seed instead of starting
    // anew before each number.
    void activate() override { SystemRandomize(); }

    void run() override {
        Memo1.add_line(std::to_string(SystemRandomInRange(1, 5)));
        ask_again();
    }

    ui::Memo Memo1{"Memo1"};
};

class TTextDisplay final : public TrialForm {
public:
    TTextDisplay() : TrialForm("") {
        add(Memo1, ui::row(NamePanel, TimePanel));
        add_button(Open);
        CancelBtn.set_caption("&Exit");
        Open.on_click([this] { time_loading(); });
    }

private:
    void time_loading() {
        const std::optional<std::string> header = ui::pick_dataset();
        if (!header) return;
        NamePanel.set_caption(picked_dataset_name(*header));
        // Started only once the dataset is picked and its name is set, so that the time the user
        // spends choosing is not counted. The loaded matrix is dropped at once, since only the
        // duration is wanted.
        timer watch;
        load_dataset<smatrix>(*header);
        watch.mark("End");
        TimePanel.set_caption(duration_text(watch.elapsed(1)));
    }

    ui::Memo Memo1{"Memo1"};
    ui::Label NamePanel{"NamePanel", ""};
    ui::Label TimePanel{"TimePanel", ""};
    ui::Button Open{"Open", "&Open"};
};

}  // namespace

void ShowTestGrid() { ui::show<Ttestgrid>(); }
void ShowTestUnicode() { ui::show<Ttestunicode>(); }
void ShowVisualizer() { ui::show<TVisualizer>(); }
void ShowTeamPicker() { ui::show<TForm5>(); }
void ShowTextDisplay() { ui::show<TTextDisplay>(); }

}  // namespace kovalt
