/*
 * Tests the script language that stands in for a user, by playing lines against forms, plain Qt
 * windows and views and comparing the transcript or the state they leave. A callable opens the
 * window, the lines act on whatever is open, and messages, values, launches and memos are
 * collected in order. Forms are remembered between plays, so a later play sees what an earlier one
 * set. Tests of unplayable lines use obstacle, which returns the reason the script ended.
 */
#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <thread>

#include "driver/command_test.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/programs.h"
#include "platform/progress.h"
#include "ui/chart.h"
#include "ui/desktop.h"
#include "ui/form.h"
#include "ui/main_memo.h"
#include "ui/widgets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

// Holds one control of nearly every kind, some on a second tab, disabled or hidden, so that
// scripts can be tried on each. The initial values matter: the table of cases below expects them
// as its "before" texts.
struct EveryControl : ui::Form {
    EveryControl() : Form("Every control") {
        add(group("Files", Input, Output), row(Then, Count));
        add(tabs(
            tab("First", row(Kind, group("Options", Flag, Maybe), group("Beta", Standard, Manual)), Rule, Free, Sure,
                ui::note("A long note that explains, at greater length than fits on one line, what is chosen here.")),
            tab("Second", row(Measures, One, Many), group("Names:", Names), row(Pairs, Table))));
        add(Unchosen, Locked, Hidden, Bar);
        Locked.set_enabled(false);
        Hidden.set_visible(false);
        // Gives Pairs one entry to start with, so that a later set can show an existing key
        // keeping its place and a new one being added after it.
        Pairs.set_value("rows", "1");
        // Row 0 and column 0 hold the headings. Scripts count from them, so the first data cell is
        // 1 1.
        Table.set_cells({{"", "A", "B"}, {"r", "1", "2"}});
    }

    ui::InputDataset Input{"Input", "&Input dataset:"};
    ui::OutputDataset Output{"Output", "Output centralization scores:"};
    ui::Edit Then{"ThenValue", "then y = ", "1"};
    ui::SpinEdit Count{"Count", "Count:", 2, 0, 99};
    // The last item contains " = ", the same sign that parts control and value in a set line.
    ui::RadioGroup Kind{"Kind", "Network is ...", {"Directed", "Undirected", "max = 1"}, 1};
    ui::CheckBox Flag{"Flag", "Allow edge weights", true};
    // Made from a CheckState and not a bool. Flag, made from a bool, has no grey state and refuses
    // to be set to it.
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
    // Index -1 leaves no item chosen, which reads as an empty text.
    ui::RadioGroup Unchosen{"Unchosen", "Not yet chosen", {"this", "that"}, -1};
    ui::Edit Locked{"Locked", "Locked:"};
    ui::Edit Hidden{"Hidden", "Hidden:"};
    ui::ProgressBar Bar;
};

using Scripts = CommandTest;

TEST_F(Scripts, EveryKindOfValueIsSetAndReadBack) {
    // Controls are named by name or by caption, whatever the case and without the "&" or the
    // closing colon. Items are also matched whatever their case, and "#0" means the first. Rows
    // for the same control build on each other: Kind starts at the "max = 1" that the row before
    // it chose. Standard reads "off" because setting Manual released it.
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
        {"Not yet chosen", "", "that", "that"},
    };
    for (const auto& [control, before, typed, after] : cases) {
        // Reads, sets and reads again in a single showing, so before and after belong to the same
        // form.
        const auto script = fmt::format("get {0}\nset {0} = {1}\nget {0}", control, typed);
        EXPECT_THAT(play_on<EveryControl>(script).values, ElementsAre(before, after)) << control;
    }

    play_on<EveryControl>("cell Table 1 2 = 7\ncell Table 0 1 = Age");
    const EveryControl& form = ui::remembered<EveryControl>();
    // In cell lines the row comes first and headings count: "1 2" is the cell that held "2", and
    // "0 1" is the heading "A".
    EXPECT_THAT(form.Table.cells(), ElementsAre(ElementsAre("", "Age", "B"), ElementsAre("r", "1", "7")));
    EXPECT_THAT(form.Measures.checked_indices(), ElementsAre(0, 2));
    // The blank line entered between "x" and "y z" is kept in the control's text but left out of
    // names().
    EXPECT_THAT(form.Names.names(), ElementsAre("x", "y z"));
    EXPECT_EQ(form.Pairs.value("columns"), "4");
    EXPECT_TRUE(form.Sure.yes());
}

TEST_F(Scripts, WhatAPersonCouldNotDoEndsTheScript) {
    // Each script is played on its own and must end with the given reason. EndsWith is used
    // because obstacle puts the line's number and text in front of it. With three items the valid
    // positions are #0 to #2, so "#3" already fails.
    for (const auto& [script, reason] :
         std::initializer_list<std::pair<const char*, const char*>>{{"set Nothing = 1", "no such control"},
                                                                    {"set Locked = 1", "disabled"},
                                                                    {"set Hidden = 1", "hidden"},
                                                                    {"set Rule = Median", "no item \"Median\""},
                                                                    {"set Kind = #3", "no item \"#3\""},
                                                                    {"set Flag = grey", "no grey state"},
                                                                    {"cell Table 5 1 = x", "no such cell"},
                                                                    {"select Table 1 1 9 9", "no such cell"},
                                                                    {"select Table", "or CONTROL all"},
                                                                    {"click Table 1 7", "no such cell"},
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
            // Dereferencing name relies on ask_text giving a text, as it does in both plays. The
            // file may be absent, as when no choose line waits for the picker.
            RunProgram("tool", {yes ? "yes" : "no", *name, file ? std::to_string(file->type) : "none"});
        }
    };
    // With no answers waiting, the confirmation is a yes, the text is the proposed one and the
    // picker gives no file. The line break in the first message is reported as a space.
    EXPECT_EQ(play_on<Asking>("ok").text, "[message] two lines\n[message] Sure?\n[launch] tool yes usual none\n");
    // The answers are taken in the order they are asked for. "out.CSV" fits the second filter
    // whatever its case, and types count from 0, hence 1.
    EXPECT_THAT(play_on<Asking>("answer &No\nanswer other\nchoose out.CSV\nok").launches,
                ElementsAre("tool no other 1"));
}

TEST_F(Scripts, ABoxThatQtOpensByItselfIsReportedAndClosed) {
    // QMessageBox::warning blocks until its box is closed. No form and no script line is involved,
    // so play can return only if the box is dealt with for it.
    EXPECT_EQ(play([] { QMessageBox::warning(nullptr, "Qt", "Not writable."); }, "").text, "[message] Not writable.\n");
}

TEST_F(Scripts, LogsAreShownAsUtf8WithLineFeeds) {
    // The two bytes in front are the byte order mark of UTF-16 little endian, which must not
    // appear in the shown log.
    write_bytes("log.txt", "\xFF\xFE" + encode("Zoë\r\nend", Encoding::utf16le));
    EXPECT_EQ(play([] { user().show_log("log.txt"); }, "").text, "[log]\nZoë\nend\n");
}

TEST_F(Scripts, LinesReachThePlainQtWindowOpenedLast) {
    QStandardItemModel model(2, 2);
    const auto open = [&](const char* caption) {
        // The window owns its view and menu, and open_window then takes the window over. The model
        // stays on the test's stack and is shared by both windows.
        auto window = std::make_unique<QMainWindow>();
        auto* view = new QTableView;
        view->setObjectName("Sheet");
        view->setModel(&model);
        window->setCentralWidget(view);
        window->setWindowTitle(caption);
        window->menuBar()->addMenu("&File")->addAction("&Save", [caption] { ShowMessage(caption); });
        ui::open_window(std::move(window));
    };
    // Lines go to "Two" until the first cancel closes it, and the second "click save" then reaches
    // "One".
    const Transcript t =
        play([&] { open("One"), open("Two"); }, "cell Sheet 2 1 = 5\nclick Save\ncancel\nclick save\ncancel");
    EXPECT_EQ(t.text, "[window] One\n[window] Two\n[message] Two\n[message] One\n");
    // Script cell 2 1 counts the headings as row and column 0, so it is row 1, column 0 of the
    // model.
    EXPECT_EQ(model.index(1, 0).data().toString(), "5");
}

TEST_F(Scripts, OpenFormsAreCancelledBeforeACommandAndExitEndsTheScript) {
    const auto three_forms = [] {
        // Each showing opens as soon as the one before it ends, so the command line has to cancel
        // the second form and also the third that opens in its place.
        for (int i = 0; i < 3; ++i) ShowMessage(ui::show<EveryControl>() ? "accepted" : "cancelled");
    };
    // "never played" is no valid line and would stop the script with an obstacle if it were
    // reached after the exit.
    EXPECT_THAT(play(three_forms, "ok\ncommand Exit1Click\nnever played").messages,
                ElementsAre("accepted", "cancelled", "cancelled"));
}

using Cells = std::vector<std::vector<int>>;

/// Each selected range as top, left, bottom, right in the model's terms.
Cells selected(const ui::Grid& grid) {
    Cells ranges;
    // The grid's field must be a QTableWidget, since the cast gives null for any other widget. Its
    // ranges leave the headings out and count from 0.
    for (const QTableWidgetSelectionRange& range :
         qobject_cast<QTableWidget*>(grid.widgets().field.data())->selectedRanges()) {
        ranges.push_back({range.topRow(), range.leftColumn(), range.bottomRow(), range.rightColumn()});
    }
    return ranges;
}

TEST_F(Scripts, GridCellsAreClickedAndSelectedCountedAsForCell) {
    EveryControl& form = ui::remembered<EveryControl>();
    // With headings this is 4 by 4, which leaves 3 by 3 cells in the table widget.
    form.Table.set_cells({{"", "A", "B", "C"}, {"r", "1", "2", "3"}, {"s", "4", "5", "6"}, {"t", "7", "8", "9"}});
    int clicks = 0;
    form.Table.on_click([&] { ++clicks; });
    // The selection is read after the play has ended, so it relies on the grid's widget still
    // being there once the form is no longer shown.
    const auto selection_after = [&](const char* line) {
        play_on<EveryControl>(line);
        return selected(form.Table);
    };

    play_on<EveryControl>("click Table 3 2");
    // The grid itself counts as scripts do: "click Table 3 2" makes row 3, column 2 current,
    // headings included.
    EXPECT_EQ(std::pair(form.Table.current_row(), form.Table.current_column()), std::pair(3, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(selection_after("select Table 2 1"), (Cells{{1, 0, 1, 0}}));
    // Two corners, each lowered by one for the headings: 1 2 and 3 3 become top 0, left 1, bottom
    // 2, right 2.
    EXPECT_EQ(selection_after("select Table 1 2 3 3"), (Cells{{0, 1, 2, 2}}));
    // Whole rows take in all three data columns, so only the row numbers of the line appear in the
    // range.
    EXPECT_EQ(selection_after("select Table rows 2 3"), (Cells{{1, 0, 2, 2}}));
    EXPECT_EQ(selection_after("select Table columns 3"), (Cells{{0, 2, 2, 2}}));
    EXPECT_EQ(selection_after("select Table all"), (Cells{{0, 0, 2, 2}}));
}

TEST_F(Scripts, AClickOnAHeadingSortsWhereTheGridSorts) {
    QWidget window;
    auto& sheet = *new QTableWidget(3, 1, &window);
    (new QVBoxLayout(&window))->addWidget(&sheet);
    sheet.setObjectName("Sheet");
    // Puts one letter in each row, so that the order of the rows can be read as a word.
    for (const int row : {0, 1, 2}) sheet.setItem(row, 0, new QTableWidgetItem(QString("cab")[row]));
    const auto column = [&] {
        QString texts;
        for (const int row : {0, 1, 2}) texts += sheet.item(row, 0)->text();
        return texts;
    };
    const auto open = [&] { ui::bring_to_front(window); };

    // Row 0 is the heading. Sorting is still off here, so the click must leave the order alone.
    play(open, "click Sheet 0 1");
    EXPECT_EQ(column(), "cab");
    sheet.setSortingEnabled(true);
    // Fixes the starting order. A click on the heading already sorted by reverses it, so the next
    // two clicks give "abc" and then "cba".
    sheet.sortByColumn(0, Qt::DescendingOrder);
    play(open, "click Sheet 0 1");
    EXPECT_EQ(column(), "abc");
    play(open, "click Sheet 0 1");
    EXPECT_EQ(column(), "cba");
}

TEST_F(Scripts, ATreeNodeIsPickedByTheCaptionsFromItsTop) {
    QStandardItemModel model;
    for (const auto& [branch, leaves] :
         {std::pair("Networks", QStringList{"Friends", "Advice"}), std::pair("Attributes", QStringList{"Age"})}) {
        auto* node = new QStandardItem(branch);
        for (const QString& leaf : leaves) node->appendRow(new QStandardItem(leaf));
        // The model takes ownership of the branch, and the branch owns its leaves.
        model.appendRow(node);
    }
    QWidget window;
    auto& tree = *new QTreeView(&window);
    (new QVBoxLayout(&window))->addWidget(&tree);
    tree.setObjectName("Tree");
    tree.setModel(&model);
    // Listens to clicked, which a mere change of the current index doesn't emit, so pick has to
    // act as a click would.
    QObject::connect(&tree, &QTreeView::clicked,
                     [](const QModelIndex& node) { ShowMessage(node.data().toString().toStdString()); });
    const auto open = [&] { ui::bring_to_front(window); };

    EXPECT_THAT(play(open, "pick Tree networks/ADVICE\npick Tree Attributes").messages,
                ElementsAre("Advice", "Attributes"));
    EXPECT_EQ(tree.currentIndex().data().toString(), "Attributes");
    // "Age" does exist, but under "Attributes". The path is followed level by level, so it isn't
    // found under "Networks".
    EXPECT_THAT(obstacle("pick Tree Networks/Age", open), EndsWith("no node \"Age\""));
}

/// Points on a 200 x 100 canvas for x from 0 to 10 and y from 0 to 5; a press within 4 pixels takes a point along.
class Scatter final : public ui::Chart {
public:
    Scatter() {
        setObjectName("Plot");
        // The size must stay fixed because the conversions below are written for 20 pixels a unit:
        // 200 / 10 across and 100 / 5 down.
        setFixedSize(200, 100);
    }

    ui::ChartLimits limits() const override { return {0, 10, 0, 5}; }
    std::vector<ui::ChartPoint> points() const override { return points_; }
    // Pixels count downwards and y upwards, hence the 100 - y * 20. Bob at 3, 4.5 lies at pixel
    // 60, 10.
    QPointF pixel_of(double x, double y) const override { return {x * 20, 100 - y * 20}; }

private:
    void mousePressEvent(QMouseEvent* event) override {
        // Takes the first point whose horizontal and vertical distances add up to 4 pixels or
        // less. A press elsewhere gives end(), which the move handler must test before using the
        // iterator.
        dragged_ = std::ranges::find_if(points_, [&](const ui::ChartPoint& point) {
            return (pixel_of(point.x, point.y) - event->position()).manhattanLength() <= 4;
        });
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (dragged_ == points_.end() || !(event->buttons() & Qt::LeftButton)) return;
        // The inverse of pixel_of. A drag to pixel 150, 95 gives 7.5 and 0.25, and because those
        // are whole pixels the values come back exactly.
        dragged_->x = event->position().x() / 20;
        dragged_->y = (100 - event->position().y()) / 20;
    }

    // Must be declared before dragged_, whose initial value is taken from it. The points change in
    // place and none is added or removed, so the iterator stays valid.
    std::vector<ui::ChartPoint> points_{{"Ann", 1, 2}, {"Bob", 3, 4.5}};
    std::vector<ui::ChartPoint>::iterator dragged_ = points_.end();
};

TEST_F(Scripts, AChartShowsItsLimitsAndPointsAndTakesADrag) {
    QWidget window;
    (new QVBoxLayout(&window))->addWidget(new Scatter);
    const auto open = [&] { ui::bring_to_front(window); };
    const Transcript t = play(open, "drag Plot bob 7.5 0.25\nget Plot");
    // The get line reports the limits first and then the points in their order, with Bob at the
    // place he was dragged to.
    EXPECT_THAT(t.text, EndsWith("[value] x 0 10 y 0 5\n[point] Ann 1 2\n[point] Bob 7.5 0.25\n"));
    EXPECT_THAT(obstacle("drag Plot Cy 1 1", open), EndsWith("the chart has no point \"Cy\""));
    EXPECT_THAT(obstacle("drag Plot Ann 1", open), EndsWith("expected CONTROL LABEL X Y"));
}

TEST_F(Scripts, TheClipboardHoldsTabsAndLinesAsScriptsWriteThem) {
    // The script holds one real tab and one written as a backslash and a "t". Both end up as tabs
    // on the clipboard and are read back in the written form, while "|" stands for a line feed.
    EXPECT_THAT(play("clipboard 1\t2|3\\t4|\nget clipboard").values, ElementsAre("1\\t2|3\\t4|"));
    EXPECT_EQ(QApplication::clipboard()->text(), "1\t2\n3\t4\n");
}

TEST_F(Scripts, TheClockGivesTheScriptsSeedToEveryCommandThatAsksIt) {
    struct Seeded : ui::Form {
        Seeded() : Form("Seeded") { add(Seed); }
        ui::SeedEdit Seed{"Seed", "Random seed:", 30000};
    };
    // The setting outlasts this play: the direct call below and both later showings still see it,
    // until restart ends it.
    play("clock 7");
    EXPECT_EQ(clock_seed(), 7u);
    const std::vector<std::string> seeds = play_on<Seeded>("get Seed").values;
    // Compared with the first reading and not with a number, so the test doesn't depend on how the
    // control makes its seed from the clock.
    EXPECT_EQ(play_on<Seeded>("get Seed").values, seeds);
    restart();
    EXPECT_NE(clock_seed(), 7u);
}

TEST_F(Scripts, StopEndsTheNextRunThatPolls) {
    struct Long : ui::Form {
        Long() : Form("Long") {}
        void run() override {
            const Waiting waiting("Counting ...");
            // The count is a member so that it can be read after the run. STOP makes the first
            // checkpoint leave the loop before polls is raised, so it stays at 1.
            for (polls = 1; polls < 1000000; ++polls) checkpoint(polls, 1000000);
        }
        int polls = 0;
    };
    play_on<Long>("stop\nok");
    EXPECT_EQ(ui::remembered<Long>().polls, 1);
}

TEST_F(Scripts, StopPressesEscapeWhereARunHasNoWaitingWindowAndEndsWithItsLine) {
    // Counts Escape presses and does nothing else with them. QDialog's own handler would close the
    // window on Escape, and the second click would then have no button.
    struct Listening : QDialog {
        void keyPressEvent(QKeyEvent* key) override { escapes += key->key() == Qt::Key_Escape; }
        int escapes = 0;
    } window;
    auto* go = new QPushButton("Go", &window);
    (new QVBoxLayout(&window))->addWidget(go);
    std::vector<int> polls;
    QObject::connect(go, &QPushButton::clicked, [&] {
        // Remembered before the loop, so that each click waits for an Escape of its own and not
        // one counted earlier.
        const int escapes = window.escapes;
        // Runs poll at most every few hundredths of a second.
        for (polls.push_back(0); window.escapes == escapes && polls.back() < 3; ++polls.back()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            (void)StopRequested();
        }
    });
    play([&] { ui::show_modal(window); }, "stop\nclick Go\nclick Go\ncancel");
    // The first click sees Escape during its first poll and stops at 1. By the second click the
    // stop has lapsed, so the loop runs to its limit of 3.
    EXPECT_THAT(polls, ElementsAre(1, 3));
}

TEST_F(Scripts, LinesAddedToTheMainMemoOrAProgressMemoAreReported) {
    const Transcript t = play(
        [] {
            ui::add_to_main_memo("Read header information.");
            // Needs a name: an unnamed dialog would be destroyed at the end of this statement,
            // before the two reports are made.
            const ui::ProgressDialog progress;
            report_progress("Eigenvalue = 2.5");
            report_progress("Procedure converged.");
        },
        "");
    EXPECT_THAT(t.memos, ElementsAre("Read header information.", "Eigenvalue = 2.5", "Procedure converged."));
    EXPECT_THAT(t.text, testing::StartsWith("[memo] Read header information.\n"));
}

TEST_F(Scripts, AFormOrPickerThatARunOpensTakesTheLinesAfterIt) {
    struct Inner : ui::Form {
        Inner() : Form("Inner") { add(Name); }
        ui::Edit Name{"Name", "Name:"};
    };
    struct Outer : ui::Form {
        Outer() : Form("Outer") {}
        void run() override {
            // The reference matters because the name is read from the same remembered form that
            // was shown, after it has closed.
            Inner& inner = ui::remembered<Inner>();
            const bool accepted = inner.show();
            const auto file = ui::pick_file_to_save({"Text|*.txt|Pictures|*.png;*.bmp"});
            RunProgram("tool",
                       {accepted ? inner.Name.text() : "cancelled", file ? std::to_string(file->type) : "none"});
        }
    };
    // The first ok starts Outer's run, the set and the second ok go to Inner, and the choose line
    // goes to the picker. Type 1 is the second filter, matched through its second pattern.
    EXPECT_THAT(play_on<Outer>("ok\nset Name = ego\nok\nchoose picture.BMP").launches, ElementsAre("tool ego 1"));
    EXPECT_THAT(play_on<Outer>("ok\ncancel").launches, ElementsAre("tool cancelled none"));
}

TEST_F(Scripts, SetBringsATabForwardWithItsShowEvent) {
    struct Paged : ui::Form {
        Paged() : Form("Paged") {
            add(tabs(tab("First", Early), tab("Second", Late)));
            // isVisible is false for a control on a tab that isn't in front, so this records
            // whether the tab was changed before the value was.
            Late.on_change([this] { shown_when_set = Late.widgets().field->isVisible(); });
        }
        ui::Edit Early{"Early", "Early:"};
        ui::Edit Late{"Late", "Late:"};
        bool shown_when_set = false;
    };
    play_on<Paged>("set Late = x");
    EXPECT_TRUE(ui::remembered<Paged>().shown_when_set);
}

TEST_F(Scripts, ACaptionThatTwoControlsShareNamesNeither) {
    struct Twins : ui::Form {
        Twins() : Form("Twins") { add(First, Second); }
        ui::Edit First{"First", "Name:"};
        ui::Edit Second{"Second", "&Name"};
    };
    // Both captions come down to "name" once "&", colon and case are disregarded. The reason lists
    // the controls' own names, which still tell them apart, as the next check shows.
    EXPECT_THAT(obstacle("set name = x", [] { ui::show<Twins>(); }),
                EndsWith("the caption \"name\" is shared by First and Second"));
    EXPECT_THAT(play_on<Twins>("set Second = x\nget Second").values, ElementsAre("x"));
}

}  // namespace
}  // namespace kovalt::test
