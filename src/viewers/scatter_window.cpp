/*
 * Ties the controls of the viewer to one ScatterPlot and one ScatterLook, which the chart reads by
 * reference. Coordinates come in through setcoord or Open1Click, setboxes offers their layers and
 * dimensions, and pDrawButtonClick turns the chosen ones into points. Controls that affect only
 * the look skip that step and just repaint, which preserves flips and drags. The screen,
 * clipboard, file and printer all draw through a ScatterPicture laid out for the chart's size.
 */
#include "viewers/scatter_window.h"

#include <QtWidgets>

#include "dataset/dataset.h"
#include "platform/error.h"
#include "platform/user.h"
#include "storage/dataset_names.h"
#include "ui/chart.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/named_widget.h"
#include "ui/qt_text.h"
#include "viewers/metafile.h"

namespace kovalt {

/// The plot on the screen. A press of the left button on a point takes it along while the button is held.
class ScatterChart final : public ui::Chart {
public:
    // Both references point into the window that owns the chart, so a changed setting needs only a
    // repaint to show.
    ScatterChart(ScatterPlot& plot, const ScatterLook& look) : plot_(plot), look_(look) {
        setObjectName("Chart1");
        setFocusPolicy(Qt::StrongFocus);
        // Without tracking, Qt reports moves only while a button is down, and the cursor could not
        // change over a point.
        setMouseTracking(true);
        setMinimumSize(200, 150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // Laid out anew on each call, so no stored layout can fall behind the points, the look or the
    // widget's size. The result refers to plot_ and is meant for immediate use.
    ScatterPicture picture(QSize size) const { return ScatterPicture(plot_, look_, size); }

    ui::ChartLimits limits() const override { return plot_.limits(); }
    std::vector<ui::ChartPoint> points() const override { return plot_.points(); }

    QPointF pixel_of(double x, double y) const override { return picture(size()).pixel_of(x, y); }

private:
    // One layout serves the whole search; calling the chart's own pixel_of would lay out the
    // picture again for each point. The reach is marker + 2, thus 5 pixels from the point's
    // centre.
    int point_under(QPointF pixel) const {
        const ScatterPicture drawn = picture(size());
        const auto to_pixel = [&](double x, double y) {
            const QPointF at = drawn.pixel_of(x, y);
            return std::pair(at.x(), at.y());
        };
        return plot_.point_at(pixel.x(), pixel.y(), to_pixel, ScatterPicture::marker + 2);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        picture(size()).paint(painter);
    }

    void mousePressEvent(QMouseEvent* event) override {
        // A press on empty ground stores 0, so the moves that follow drag nothing.
        if (event->button() == Qt::LeftButton) dragged_ = point_under(event->position());
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // With the left button up, a move only shows by the cursor whether a press here would take
        // a point.
        if (!(event->buttons() & Qt::LeftButton)) {
            setCursor(point_under(event->position()) > 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
            return;
        }
        if (dragged_ == 0) return;
        // The pointer's pixel is turned back into chart values, so the point's centre jumps to the
        // pointer, and the change lasts until the next redraw.
        const auto [x, y] = picture(size()).value_at(event->position());
        plot_.move_point(dragged_, x, y);
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) dragged_ = 0;
    }

    ScatterPlot& plot_;
    const ScatterLook& look_;
    /// From 1; 0 while no point is held.
    int dragged_ = 0;
};

namespace {

using ui::named;

constexpr const char* metafile_types[] = {"image/emf", "image/x-emf"};

QSpinBox* up_down(const char* name, int low, int high, int value) {
    auto* spin = named<QSpinBox>(name);
    // The range comes first because setValue clamps to the range in force, which in a new spin box
    // is 0 to 99.
    spin->setRange(low, high);
    spin->setValue(value);
    spin->setAccelerated(true);
    return spin;
}

QCheckBox* check_box(const char* name, const char* caption, bool checked) {
    auto* box = named<QCheckBox>(name, caption);
    box->setChecked(checked);
    return box;
}

QToolButton* panel_button(const char* name, const QString& text, const char* hint) {
    auto* button = named<QToolButton>(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// `chosen` counts from 0. An empty list selects -1, which choice() turns into 0 and redraw answers
// with an empty plot. Signals are held back, so a refill does not pass for a change of selection.
void refill(QComboBox& box, const std::vector<std::string>& items, int chosen) {
    const QSignalBlocker quiet(box);
    box.clear();
    box.addItems(ui::to_qt(items));
    box.setCurrentIndex(items.empty() ? -1 : chosen);
}

}  // namespace

// plot_ and look_ are declared before the controls and so exist when the chart takes its
// references and the boxes read their starting values. The 15 in pMargins matches the default
// margin of 0.15 in ScatterChoice. Signals are connected last, so setting up triggers no redraw.
TScatterPlotViewerDlg::TScatterPlotViewerDlg()
    : Chart1(new ScatterChart(plot_, look_)),
      pMatrixComboBox(named<QComboBox>("pMatrixComboBox")),
      pXcombobox(named<QComboBox>("pXcombobox")),
      pYcombobox(named<QComboBox>("pYcombobox")),
      pScalesVisible(check_box("pScalesVisible", "Axis scales", look_.axis_scales)),
      pPointLabels(check_box("pPointLabels", "Point labels", look_.point_labels)),
      pUniformAxes(check_box("pUniformAxes", "Uniform axes", false)),
      pMargins(up_down("pMargins", 0, 100, 15)),
      pLabelPosition(up_down("pLabelPosition", 0, 100, look_.label_distance)),
      pLabelSize(up_down("pLabelSize", 1, 72, look_.label_size)),
      CheckBox1(check_box("CheckBox1", "Show points", look_.point_markers)),
      pCenter(check_box("pCenter", "Center axes", false)),
      inputfn(named<QLineEdit>("inputfn")),
      StatusBar1(named<QLabel>("StatusBar1", "No file open")) {
    setObjectName("TScatterPlotViewerDlg");
    setWindowTitle(" Scatter Plot Viewer");
    lay_out();
    add_menu_and_tools();
    connect_controls();
    resize(QSize(860, 640).boundedTo(screen()->availableSize()));
}

// The controls were created without a parent; placing them in these layouts and the status bar
// gives them one, which then owns and deletes them.
void TScatterPlotViewerDlg::lay_out() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->addWidget(Chart1, 1);
    row->addWidget(panel());
    setCentralWidget(page);
    StatusBar1->setMinimumWidth(200);
    statusBar()->addWidget(StatusBar1);
    statusBar()->setSizeGripEnabled(true);
}

QWidget* TScatterPlotViewerDlg::panel() {
    auto* panel = named<QWidget>("Panel1");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    const auto captioned = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        column->addWidget(label);
        column->addWidget(field);
    };
    captioned("Matrix:", pMatrixComboBox);
    captioned("X-Axis:", pXcombobox);
    captioned("Y-Axis:", pYcombobox);
    for (QComboBox* box : {pMatrixComboBox, pXcombobox, pYcombobox}) {
        // The width follows from 12 characters instead of the longest item, so long labels cannot
        // widen the panel at the plot's expense.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
    }

    auto* flips = new QHBoxLayout;
    auto* horizontal = panel_button("horizontalflipbtn", QString::fromUtf8("\u2194"), "Flip horizontal axis");
    auto* vertical = panel_button("verticalflipbtn", QString::fromUtf8("\u2195"), "Flip vertical axis");
    // Both flips only repaint. A call of pDrawButtonClick here would rebuild the points from the
    // coordinates and undo the flip at once.
    connect(horizontal, &QToolButton::clicked, this, ui::slot([this] {
                plot_.flip_horizontal();
                repaint_chart();
            }));
    connect(vertical, &QToolButton::clicked, this, ui::slot([this] {
                plot_.flip_vertical();
                repaint_chart();
            }));
    flips->addWidget(horizontal);
    flips->addWidget(vertical);
    column->addLayout(flips);

    for (QCheckBox* box : {pScalesVisible, pPointLabels, pUniformAxes}) column->addWidget(box);
    auto* numbers = new QFormLayout;
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addRow("Margins:", pMargins);
    numbers->addRow("Label pos:", pLabelPosition);
    numbers->addRow("Label size:", pLabelSize);
    column->addLayout(numbers);
    for (QCheckBox* box : {CheckBox1, pCenter}) column->addWidget(box);
    // Never shown, but it still holds the name of the dataset last picked, and the panel owns it.
    inputfn->hide();
    column->addWidget(inputfn);
    column->addStretch();
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return panel;
}

void TScatterPlotViewerDlg::add_menu_and_tools() {
    // Each action belongs to the window, and one action can sit in the menu and on the toolbar
    // alike, sharing its handler, icon and shortcut.
    const auto action = [this](const char* name, const QString& text, const std::function<void()>& handler) {
        auto* item = new QAction(text, this);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, ui::slot(handler));
        return item;
    };
    QAction* new_item = action("New1", "&New", [this] { New1Click(); });
    QAction* open = action("Open1", "&Open", [this] { Open1Click(); });
    QAction* copy = action("Copytoclipboard1", "Copy to Clipboard", [this] { copytoclipboard(); });
    QAction* save = action("Saveas1", "&Save as", [this] { Saveas1Click(); });
    QAction* print = action("Print1", "&Print", [this] { Print1Click(); });
    QAction* exit = action("eXit1", "&eXit", [this] { close(); });
    new_item->setShortcut(QKeySequence("Ctrl+N"));
    open->setShortcut(QKeySequence("Ctrl+O"));
    copy->setShortcut(QKeySequence("Ctrl+C"));
    exit->setShortcut(QKeySequence("Ctrl+X"));
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File1");
    file->addActions({new_item, open, copy, save, print});
    file->addSeparator();
    file->addAction(exit);

    new_item->setToolTip("New dataset (clear)");
    open->setToolTip("Open KOVALT dataset");
    print->setToolTip("Print diagram");
    new_item->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    open->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    QAction* reset = action("ResetBtn", "R", [this] { pDrawButtonClick(); });
    reset->setToolTip("Reset position of points based on input coordinates");
    // A separate action, because the toolbar shows a shorter text than the menu. It has no
    // shortcut: Qt treats a key sequence held by two active actions as ambiguous and triggers
    // neither.
    QAction* copy_button = action("CopyBtn", "^C", [this] { copytoclipboard(); });

    QToolBar* tools = addToolBar("Tools");
    tools->setObjectName("ToolBar1");
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addActions({new_item, open, save, print, reset, copy_button});
    const char* names[] = {"NewBtn", "OpenBtn", "SaveBtn", "PrintBtn", "ResetBtn", "CopyBtn"};
    // Names are matched to buttons by position, so the array must follow the order of addActions
    // above, and a separator among them would shift it.
    for (int k = 0; k < 6; ++k) tools->widgetForAction(tools->actions()[k])->setObjectName(names[k]);
}

void TScatterPlotViewerDlg::connect_controls() {
    const auto on = [this](auto* sender, auto signal, std::function<void()> handler) {
        connect(sender, signal, this, ui::slot(std::move(handler)));
    };
    const auto redraw = [this] { pDrawButtonClick(); };
    // The signal activated comes only from a user's choice, not from setCurrentIndex, so filling
    // the boxes starts no redraw.
    for (QComboBox* box : {pMatrixComboBox, pXcombobox, pYcombobox}) on(box, &QComboBox::activated, redraw);
    // Uniform axes act twice: choice() gives both axes the same limits, and equal_scales gives a
    // unit the same number of pixels across and up. The limits change, hence a redraw and not just
    // a repaint.
    on(pUniformAxes, &QCheckBox::toggled, [this] {
        look_.equal_scales = pUniformAxes->isChecked();
        pDrawButtonClick();
    });
    on(pCenter, &QCheckBox::toggled, redraw);
    on(pMargins, &QSpinBox::valueChanged, redraw);
    // From here on the handlers change only the look, so dragged and flipped points stay where
    // they are and a red label stays red.
    on(pScalesVisible, &QCheckBox::toggled, [this] {
        look_.axis_scales = pScalesVisible->isChecked();
        repaint_chart();
    });
    on(pPointLabels, &QCheckBox::toggled, [this] {
        look_.point_labels = pPointLabels->isChecked();
        repaint_chart();
    });
    on(CheckBox1, &QCheckBox::toggled, [this] {
        look_.point_markers = CheckBox1->isChecked();
        repaint_chart();
    });
    on(pLabelPosition, &QSpinBox::valueChanged, [this] {
        look_.label_distance = pLabelPosition->value();
        repaint_chart();
    });
    // The size that the up-down has just moved to, so that the font follows each step at once.
    on(pLabelSize, &QSpinBox::valueChanged, [this] {
        look_.label_size = pLabelSize->value();
        repaint_chart();
    });
}

void TScatterPlotViewerDlg::setcoord(const tsmat& coordinates, bool copy_labels, int layer) {
    plot_.setcoord(coordinates, copy_labels, layer);
    // Each call sets the boxes back to layer 1 and its first dimensions, so a run that sends
    // several layers ends with the first one selected.
    setboxes();
    repaint_chart();
}

void TScatterPlotViewerDlg::setboxes() {
    const ScatterChoice first = plot_.first_choice();
    // Choices count from 1 and box positions from 0, hence the subtraction. With a single
    // dimension both axis boxes select it.
    refill(*pMatrixComboBox, plot_.layer_items(), first.layer - 1);
    refill(*pXcombobox, plot_.dimension_items(), first.x - 1);
    refill(*pYcombobox, plot_.dimension_items(), first.y - 1);
}

void TScatterPlotViewerDlg::show_scaling_plot(int red_label) {
    pUniformAxes->setChecked(true);
    pScalesVisible->setChecked(false);
    // Needed even after the two boxes are set, since toggled is not emitted for a box that already
    // had that state.
    pDrawButtonClick();
    // Must follow the redraw, which resets the red label to 0. The repaint it asked for comes
    // later from the event loop, so the label is already red by then.
    look_.red_label = red_label;
    ui::show_beside_report(*this);
}

ScatterChoice TScatterPlotViewerDlg::choice() const {
    // A box without a selection has index -1 and yields 0, which redraw rejects. Dividing by 100.0
    // keeps the fraction: 15 becomes 0.15, where whole numbers would give 0.
    return {.layer = pMatrixComboBox->currentIndex() + 1,
            .x = pXcombobox->currentIndex() + 1,
            .y = pYcombobox->currentIndex() + 1,
            .margin = pMargins->value() / 100.0,
            .uniform_axes = pUniformAxes->isChecked(),
            .centred = pCenter->isChecked()};
}

void TScatterPlotViewerDlg::pDrawButtonClick() {
    look_.red_label = 0;
    plot_.redraw(choice());
    repaint_chart();
}

// update() only schedules a paint, and Qt merges several requests into one, so handlers may call
// this freely.
void TScatterPlotViewerDlg::repaint_chart() { Chart1->update(); }

Paint TScatterPlotViewerDlg::painting() const {
    // The layout is made when the function is called, not here, so it shows the state at that
    // moment. It captures the window, which must still exist then.
    return [this](QPainter& painter) { Chart1->picture(Chart1->size()).paint(painter); };
}

void TScatterPlotViewerDlg::New1Click() {
    // Only the points go; coordinates and boxes stay, so Reset can plot them again.
    plot_.clear_points();
    look_.red_label = 0;
    repaint_chart();
}

void TScatterPlotViewerDlg::Open1Click() {
    // Runs before the dialog, so cancelling it leaves an empty plot.
    New1Click();
    const std::optional<std::string> header = ui::pick_dataset();
    if (!header) return;
    const std::string name = picked_dataset_name(*header);
    inputfn->setText(ui::to_qt(name));
    tsmatds dataset = open_dataset(*header);
    std::vector<tsmat> layers;
    // Each pass takes one matrix out of the dataset; the loop variable merely counts. The plot's
    // layers and the window title are replaced only after all of them have been read.
    for ([[maybe_unused]] const int k : dataset.matrices()) layers.push_back(dataset.take_matrix());
    plot_.open(std::move(layers), dataset.mdvn);
    StatusBar1->setText(ui::to_qt(name));
    setWindowTitle(ui::to_qt("Scatter Plot - " + name));
    setboxes();
    pDrawButtonClick();
}

// The metafile for programs that scale and edit pictures, and beside it a bitmap for those that read no metafile.
void TScatterPlotViewerDlg::copytoclipboard() {
    const QSize size = Chart1->size();
    const std::string metafile = metafile_bytes(size, painting());
    QImage bitmap(size, QImage::Format_RGB32);
    {
        QPainter painter(&bitmap);
        painting()(painter);
    }
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes(metafile.data(), static_cast<qsizetype>(metafile.size()));
    // The same bytes go under both type names, so a program may ask for either.
    for (const char* type : metafile_types) data->setData(type, bytes);
    data->setImageData(bitmap);
    // The clipboard takes ownership of the data, hence release().
    QApplication::clipboard()->setMimeData(data.release());
}

void TScatterPlotViewerDlg::Saveas1Click() {
    const std::optional<ui::PickedFile> file = ui::pick_file_to_save(
        {.filter = "Enhanced metafile|*.emf", .default_extension = ".emf", .title = "Save Metafile"});
    if (!file) return;
    // Handlers are tried in order, so the one for a refused write stands first and shows that
    // error's own message; other standard exceptions get the general text.
    try {
        save_metafile(file->path, Chart1->size(), painting());
    } catch (const RefusedWrite& refused) {
        ErrorMessage(refused.what());
    } catch (const std::exception&) {
        ErrorMessage("Unable to save.");
    }
}

// The result is dropped on purpose, as the cast shows; nothing in the window depends on it.
void TScatterPlotViewerDlg::Print1Click() { (void)print_picture(Chart1->size(), painting(), QPageLayout::Landscape); }

// Escape that no control takes closes the window, as it closes the suite's other viewers.
void TScatterPlotViewerDlg::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape counts; with a modifier, it goes to the base class like other keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) return void(close());
    QMainWindow::keyPressEvent(event);
}

// A close event is accepted unless ignored, so the window closes. The layers stay in plot_, but
// with the boxes empty a redraw plots nothing until setcoord or Open1Click fills them again.
void TScatterPlotViewerDlg::closeEvent(QCloseEvent*) {
    plot_.clear_points();
    for (QComboBox* box : {pMatrixComboBox, pXcombobox, pYcombobox}) refill(*box, {}, -1);
}

}  // namespace kovalt
