/*
 * Shows the records of a dataset in a window, with a box for a filter expression, and hands
 * loading, filtering, saving and copying to DatasetRecords. RecordsModel reads the records through
 * a reference and keeps no copy, so the grid follows a change only after refresh. load_as_is goes
 * through loadfromkov, which refreshes on its way out, and apply_filter refreshes once the
 * expression has been accepted. The buttons and menu entries that do the same job lead to the same
 * private method.
 */
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "base/settings.h"
#include "datasetops/filter/dataset_records.h"
#include "editors/commands.h"
#include "platform/error.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/named_widget.h"
#include "ui/pickers.h"
#include "ui/qt_text.h"
#include "ui/remembered.h"

namespace kovalt {
namespace {

using ui::to_qt;

/// The records that pass the filter, one a row, under the field names.
class RecordsModel final : public QAbstractTableModel {
public:
    explicit RecordsModel(const DatasetRecords& records) : records_(records) {}

    // Has the views ask again for the counts, field names and cells. It is needed after records_
    // has changed, since the new state may have other fields or fewer rows than the views
    // remember.
    void refresh() {
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        // A valid parent is a cell, and the cells of a table have no rows below them.
        return parent.isValid() ? 0 : static_cast<int>(records_.passing().size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(records_.fields().size());
    }

    QVariant data(const QModelIndex& cell, int role) const override {
        // A grid row is a place in passing(), which gives the number of the record: if passing()
        // holds 4 and 9, grid row 1 shows record 9. Columns are the field numbers as they are.
        if (role == Qt::DisplayRole) return to_qt(records_.display(records_.passing()[cell.row()], cell.column()));
        if (role == Qt::TextAlignmentRole && records_.fields()[cell.column()].type != FieldType::text)
            return (Qt::AlignRight | Qt::AlignVCenter).toInt();
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        return to_qt(records_.fields()[section].name);
    }

private:
    const DatasetRecords& records_;
};

using ui::named;

class TFilterRows final : public QMainWindow {
public:
    TFilterRows() {
        setWindowTitle("  Filter Dataset Rows");
        resize(900, 560);

        auto* panel = new QWidget;
        auto* top = new QHBoxLayout(panel);
        auto* caption = new QLabel("Filter:");
        caption->setBuddy(FilterBox);
        top->addWidget(caption);
        top->addWidget(FilterBox, 1);
        top->addWidget(FilterBtn);
        top->addWidget(SaveBtn);
        auto* load = new QGroupBox("Load file ...");
        auto* load_buttons = new QHBoxLayout(load);
        load_buttons->addWidget(LoadAsIsBtn);
        load_buttons->addWidget(EdgeListBtn);
        EdgeListBtn->setEnabled(false);
        top->addWidget(load);

        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(panel);
        layout->addWidget(DBGrid1, 1);
        setCentralWidget(central);
        // The view does not own its model; model_ stays a member of the window.
        DBGrid1->setModel(&model_);
        DBGrid1->verticalHeader()->hide();
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

        statusBar()->addWidget(StatusPanel1, 1);
        statusBar()->addWidget(StatusPanel2, 3);
        statusBar()->addWidget(StatusPanel3, 1);
        ProgressBar1->setTextVisible(false);
        statusBar()->addPermanentWidget(ProgressBar1, 1);

        QMenu* file = menuBar()->addMenu("&File");
        file->addAction("Load as is", this, ui::slot([this] { load_as_is(); }));
        file->addAction("Load as edgelist");
        file->addSeparator();
        file->addAction("Save");
        QMenu* edit = menuBar()->addMenu("&Edit");
        QAction* copy = edit->addAction("Copy", this, ui::slot([this] { copy_records(); }));
        copy->setShortcut(QKeySequence("Ctrl+C"));

        connect(LoadAsIsBtn, &QPushButton::clicked, this, ui::slot([this] { load_as_is(); }));
        connect(FilterBtn, &QPushButton::clicked, this, ui::slot([this] { apply_filter(); }));
        connect(FilterBox, &QLineEdit::returnPressed, this, ui::slot([this] { apply_filter(); }));
        connect(SaveBtn, &QPushButton::clicked, this, ui::slot([this] { save(); }));
        FilterBtn->setFocus();
    }

private:
    void load_as_is() {
        const std::optional<std::string> picked = ui::pick_dataset();
        // Without a choice the records, the grid and the status bar stay as they were.
        if (!picked) return;
        loadfromkov(*picked);
        StatusPanel1->setText(QString::number(records_.record_count()));
        // The name is inserted last, so that a %1 inside it is not taken for a place to fill. With
        // 250 records the text is "250 | " and then the name.
        StatusPanel2->setText(QString("%1 | %2").arg(records_.record_count()).arg(to_qt(*picked)));
    }

    /// The grid draws nothing while the records come in, and again on every way out.
    void loadfromkov(const std::string& name) {
        // Restores the grid in its destructor, which runs after a normal end and after an
        // exception alike. The model is refreshed before drawing is turned on, so that the next
        // paint already asks for the present records.
        struct Drawing {
            QTableView& grid;
            QProgressBar& bar;
            RecordsModel& model;
            ~Drawing() {
                model.refresh();
                grid.setUpdatesEnabled(true);
                bar.reset();
            }
        };
        DBGrid1->setUpdatesEnabled(false);
        const Drawing drawing{*DBGrid1, *ProgressBar1, model_};
        const Waiting waiting("Loading " + name);
        try {
            records_.load(name, [this](std::int64_t done, std::int64_t total) {
                // The bar works with int, so larger numbers are cut to INT_MAX: with a total of
                // 3,000,000,000 it is full from 2,147,483,647 on.
                ProgressBar1->setRange(0, static_cast<int>(std::min<std::int64_t>(total, INT_MAX)));
                ProgressBar1->setValue(static_cast<int>(std::min<std::int64_t>(done, INT_MAX)));
            });
        } catch (const Stopped&) {
            // Turns the stop into an Error with a text of its own; leaving this way still runs the
            // destructor of `drawing`.
            throw Error("User pressed ESC");
        }
    }

    void apply_filter() {
        const std::string expression = ui::from_qt(FilterBox->text());
        try {
            // An empty box lifts the filter instead of being passed on as an expression.
            expression.empty() ? records_.clear_filter() : records_.filter(expression);
        } catch (const Error&) {
            ShowMessage(expression + " is not a legal statement. Check spelling of variables as well as SQL syntax.");
            // Leaves before the refresh, so the count in StatusPanel1 stays that of the last
            // accepted state.
            return;
        }
        model_.refresh();
        // Now the number that pass, while StatusPanel2 keeps the total from the load: 40 here
        // beside "250 | " and the name means 40 of 250.
        StatusPanel1->setText(QString::number(records_.passing().size()));
    }

    void save() {
        const auto picked = ui::pick_file_to_save(
            {.filter = std::string(ui::dataset_filter), .default_extension = ".##h", .folder = settings.OutputDir});
        if (!picked) return;
        records_.save(picked->path);
    }

    void copy_records() {
        // The text comes from DatasetRecords alone; what is selected in the grid plays no part.
        QApplication::clipboard()->setText(to_qt(records_.copy_text()));
        StatusPanel3->setText("Copied ...");
    }

    // Declared before model_, which holds a reference to it and so is destroyed first.
    DatasetRecords records_;
    RecordsModel model_{records_};
    // These widgets are made before the constructor's body runs. The body puts each into a layout
    // or the status bar, which makes them children of the window, so they are deleted with it; a
    // widget added here needs such a place too.
    QLineEdit* FilterBox = named<QLineEdit>("FilterBox");
    QPushButton* FilterBtn = named<QPushButton>("FilterBtn", "!");
    QPushButton* SaveBtn = named<QPushButton>("SaveBtn", "Save");
    QPushButton* LoadAsIsBtn = named<QPushButton>("LoadAsIsBtn", "As is");
    QPushButton* EdgeListBtn = named<QPushButton>("EdgeListBtn", "Edge list");
    QTableView* DBGrid1 = named<QTableView>("DBGrid1");
    QLabel* StatusPanel1 = named<QLabel>("StatusPanel1");
    QLabel* StatusPanel2 = named<QLabel>("StatusPanel2");
    QLabel* StatusPanel3 = named<QLabel>("StatusPanel3");
    QProgressBar* ProgressBar1 = named<QProgressBar>("ProgressBar1");
};

}  // namespace

void ShowFilterRows() { ui::bring_to_front(ui::remembered<TFilterRows>()); }

}  // namespace kovalt
