#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>

#include "driver/command_test.h"
#include "platform/encoding.h"
#include "platform/programs.h"
#include "ui/desktop.h"
#include "ui/form.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

struct EveryControl : ui::Form {
    EveryControl() : Form("Every control") {
        add(group("Files", Input, Output), row(Then, Count));
        add(tabs(
            tab("First", row(Kind, group("Options", Flag, Maybe), group("Beta", Standard, Manual)), Rule, Free, Sure,
                ui::note("A long note that explains, at greater length than fits on one line, what is chosen here.")),
            tab("Second", row(Measures, One, Many), group("Names:", Names), row(Pairs, Table))));
        add(Locked, Hidden, Bar);
        Locked.set_enabled(false);
        Hidden.set_visible(false);
        Pairs.set_value("rows", "1");
        Table.set_cells({{"", "A", "B"}, {"r", "1", "2"}});
    }

    ui::InputDataset Input{"Input", "&Input dataset:"};
    ui::OutputDataset Output{"Output", "Output centralization scores:"};
    ui::Edit Then{"ThenValue", "then y = ", "1"};
    ui::SpinEdit Count{"Count", "Count:", 2, 0, 99};
    ui::RadioGroup Kind{"Kind", "Network is ...", {"Directed", "Undirected", "max = 1"}, 1};
    ui::CheckBox Flag{"Flag", "Allow edge weights", true};
    ui::CheckBox Maybe{"Maybe", "Eigenvector", ui::CheckState::grey};
    ui::RadioButton Standard{"Standard", "Standard", true};
    ui::RadioButton Manual{"Manual", "By hand"};
    ui::ComboBox Rule{"Rule", "Rule:", {"Mean", "Maximum"}};
    ui::EditableComboBox Free{"Free", "Type:", {"Byte", "Real"}, "Real"};
    ui::YesNoCombo Sure{"Sure", "Sure?", "NO"};
    ui::CheckList Measures{"Measures", "Measures:", {"Size", "Ties", "Density"}, {1}};
    ui::ListBox One{"One", "One:", {"a", "b"}};
    ui::MultiListBox Many{"Many", "Many:", {"a", "b", "c"}};
    ui::DatasetList Names{"Memo1"};
    ui::NameValueEditor Pairs{"Pairs"};
    ui::Grid Table{"Table"};
    ui::Edit Locked{"Locked", "Locked:"};
    ui::Edit Hidden{"Hidden", "Hidden:"};
    ui::ProgressBar Bar;
};

using Scripts = CommandTest;

TEST_F(Scripts, EveryKindOfValueIsSetAndReadBack) {
    const struct {
        const char *control, *before, *typed, *after;
    } cases[] = {
        {"INPUT DATASET", "", "a = b", "a = b"},
        {"then y =", "1", "", ""},
        {"count", "2", "17", "17"},
        {"Network is ...", "Undirected", "MAX = 1", "max = 1"},
        {"Kind", "max = 1", "#0", "Directed"},
        {"Allow edge weights", "on", "off", "off"},
        {"Maybe", "grey", "off", "off"},
        {"Manual", "off", "on", "on"},
        {"Standard", "off", "on", "on"},
        {"Rule", "Mean", "maximum", "Maximum"},
        {"Type:", "Real", "anything", "anything"},
        {"Free", "anything", "#0", "Byte"},
        {"Sure", "NO", "yes", "Yes"},
        {"Measures", "Ties", "density|#0", "Size|Density"},
        {"One", "", "b", "b"},
        {"Many", "", "c|a", "a|c"},
        {"Names", "", "x||y z", "x||y z"},
        {"Pairs", "rows=1", "columns=4|rows=3", "rows=3|columns=4"},
    };
    for (const auto& [control, before, typed, after] : cases) {
        const auto script = fmt::format("get {0}\nset {0} = {1}\nget {0}", control, typed);
        EXPECT_THAT(play_on<EveryControl>(script).values, ElementsAre(before, after)) << control;
    }

    play_on<EveryControl>("cell Table 1 2 = 7\ncell Table 0 1 = Age");
    const EveryControl& form = ui::remembered<EveryControl>();
    EXPECT_THAT(form.Table.cells(), ElementsAre(ElementsAre("", "Age", "B"), ElementsAre("r", "1", "7")));
    EXPECT_THAT(form.Measures.checked_indices(), ElementsAre(0, 2));
    EXPECT_THAT(form.Names.names(), ElementsAre("x", "y z"));
    EXPECT_EQ(form.Pairs.value("columns"), "4");
    EXPECT_TRUE(form.Sure.yes());
}

TEST_F(Scripts, WhatAPersonCouldNotDoEndsTheScript) {
    for (const auto& [script, reason] :
         std::initializer_list<std::pair<const char*, const char*>>{{"set Nothing = 1", "no such control"},
                                                                    {"set Locked = 1", "disabled"},
                                                                    {"set Hidden = 1", "hidden"},
                                                                    {"set Rule = Median", "no item \"Median\""},
                                                                    {"set Kind = #3", "no item \"#3\""},
                                                                    {"set Flag = grey", "no grey state"},
                                                                    {"cell Table 5 1 = x", "no such cell"},
                                                                    {"click Nothing", "no such button or menu item"},
                                                                    {"command NothingClick", "no such command"},
                                                                    {"cancel\ncancel", "no form is open"},
                                                                    {"dance", "no such kind of line"}}) {
        EXPECT_THAT(obstacle(script, [] { ui::show<EveryControl>(); }), EndsWith(reason));
    }
}

TEST_F(Scripts, BoxesAndPickersTakeTheWaitingAnswersOrTheirDefaults) {
    struct Asking : ui::Form {
        Asking() : Form("Asking") {}
        void run() override {
            ShowMessage("two\r\nlines");
            const bool yes = ConfirmMessage("Sure?");
            const auto name = ui::ask_text("Name", "Name:", "usual");
            const auto file = ui::pick_file_to_save({"Text|*.txt|Commas|*.csv"});
            RunProgram("tool", {yes ? "yes" : "no", *name, file ? std::to_string(file->type) : "none"});
        }
    };
    EXPECT_EQ(play_on<Asking>("ok").text, "[message] two lines\n[message] Sure?\n[launch] tool yes usual none\n");
    EXPECT_THAT(play_on<Asking>("answer &No\nanswer other\nchoose out.CSV\nok").launches,
                ElementsAre("tool no other 1"));
}

TEST_F(Scripts, ABoxThatQtOpensByItselfIsReportedAndClosed) {
    EXPECT_EQ(play([] { QMessageBox::warning(nullptr, "Qt", "Not writable."); }, "").text, "[message] Not writable.\n");
}

TEST_F(Scripts, LogsAreShownAsUtf8WithLineFeeds) {
    write_bytes("log.txt", "\xFF\xFE" + encode("Zoë\r\nend", Encoding::utf16le));
    EXPECT_EQ(play([] { user().show_log("log.txt"); }, "").text, "[log]\nZoë\nend\n");
}

TEST_F(Scripts, LinesReachThePlainQtWindowOpenedLast) {
    QStandardItemModel model(2, 2);
    const auto open = [&](const char* caption) {
        auto window = std::make_unique<QMainWindow>();
        auto* view = new QTableView;
        view->setObjectName("Sheet");
        view->setModel(&model);
        window->setCentralWidget(view);
        window->setWindowTitle(caption);
        window->menuBar()->addMenu("&File")->addAction("&Save", [caption] { ShowMessage(caption); });
        ui::open_window(std::move(window));
    };
    const Transcript t =
        play([&] { open("One"), open("Two"); }, "cell Sheet 2 1 = 5\nclick Save\ncancel\nclick save\ncancel");
    EXPECT_EQ(t.text, "[window] One\n[window] Two\n[message] Two\n[message] One\n");
    EXPECT_EQ(model.index(1, 0).data().toString(), "5");
}

TEST_F(Scripts, OpenFormsAreCancelledBeforeACommandAndExitEndsTheScript) {
    const auto three_forms = [] {
        for (int i = 0; i < 3; ++i) ShowMessage(ui::show<EveryControl>() ? "accepted" : "cancelled");
    };
    EXPECT_THAT(play(three_forms, "ok\ncommand Exit1Click\nnever played").messages,
                ElementsAre("accepted", "cancelled", "cancelled"));
}

}  // namespace
}  // namespace kovalt::test
