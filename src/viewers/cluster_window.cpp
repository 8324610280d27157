/*
 * Shows a cluster diagram in a window where it can be clicked, zoomed, saved and printed.
 * present() hands the diagram in, and FormResize() sizes Image1 from the room in the scroll area
 * and the two zoom factors. The canvas, the bitmap and the printout are each laid out from that
 * size and from diagram_, which clicks on the canvas change in place.
 */
#include "viewers/cluster_window.h"

#include <QtWidgets>
#include <algorithm>

#include "base/number_text.h"
#include "platform/error.h"
#include "storage/dataset_names.h"
#include "ui/desktop.h"
#include "ui/guarded.h"
#include "ui/printer.h"
#include "ui/widgets.h"
#include "viewers/cluster_picture.h"

namespace kovalt {
namespace {

// In pixels. Qt cannot paint beyond 32767.
constexpr double shortest_side = 50;
constexpr double longest_side = 32000;

// Keeps no layout: painting and clicking each make a ClusterPicture from the current size, so that
// a click is measured against what is on the screen. It refers to the window's own diagram_, which
// is therefore assigned to and never replaced by another object.
class DiagramCanvas final : public QWidget {
public:
    explicit DiagramCanvas(ClusterDiagram& diagram) : diagram_(diagram) {}

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        ClusterPicture(diagram_, size()).Display_Dendrogram(painter);
    }

    void mousePressEvent(QMouseEvent* event) override {
        const ClusterPicture picture(diagram_, size());
        if (event->button() == Qt::LeftButton)
            diagram_.left_click(picture.point_at(event->position()), picture.scale());
        if (event->button() == Qt::RightButton) diagram_.right_click();
        update();
    }

    ClusterDiagram& diagram_;
};

/// A notice, with the busy cursor, for as long as it lives.
class TMessDlg final : public QDialog {
public:
    explicit TMessDlg(QWidget* parent) : QDialog(parent), text_(new QLabel) {
        setWindowTitle("Message");
        setModal(true);
        (new QVBoxLayout(this))->addWidget(text_);
        user().set_busy(true);
    }
    ~TMessDlg() override { user().set_busy(false); }

    void say(const QString& text) {
        text_->setText(text);
        show();
        // show() only schedules the painting, which would otherwise wait until control is back in
        // the event loop.
        ui::repaint_windows();
    }

private:
    QLabel* text_;
};

int zoomed(int side, double factor) { return static_cast<int>(std::clamp(side * factor, shortest_side, longest_side)); }

}  // namespace

TPlotCluster::TPlotCluster() : ScrollBox1(new QScrollArea), Image1(new DiagramCanvas(diagram_)) {
    setObjectName("TPlotCluster");
    setWindowTitle("Cluster Diagram");
    lay_out();
    OKBtn.on_click([this] { close(); });
    SaveBtn.on_click([this] { save(); });
    PrintBtn.on_click([this] { print(); });
    connect_zoom(ZoomX, zoom_x_);
    connect_zoom(ZoomY, zoom_y_);
    resize(QSize(900, 700).boundedTo(screen()->availableSize()));
}

void TPlotCluster::lay_out() {
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // The scroll area is left not resizing its widget, so Image1 keeps the size that FormResize()
    // sets and can be larger than the view.
    ScrollBox1->setWidget(Image1);
    Image1->setObjectName("Image1");

    auto* bar = new QHBoxLayout;
    for (const ui::Button* button : {&OKBtn, &SaveBtn, &PrintBtn}) bar->addWidget(button->widgets().field);
    bar->addWidget(InputFn.widgets().field);
    bar->addStretch();
    for (const ui::Edit* zoom : {&ZoomX, &ZoomY}) {
        bar->addWidget(zoom->widgets().label);
        bar->addWidget(zoom->widgets().field);
        zoom->widgets().field->setFixedWidth(8 * fontMetrics().averageCharWidth());
    }
    ZoomX.widgets().label->setObjectName("Label1");
    ZoomY.widgets().label->setObjectName("Label2");
    InputFn.set_visible(false);

    auto* page = new QVBoxLayout(this);
    page->addWidget(ScrollBox1);
    page->addLayout(bar);
}

void TPlotCluster::present(ClusterDiagram diagram, std::string_view dataset) {
    diagram_ = std::move(diagram);
    zoom_x_ = zoom_y_ = 1;
    InputFn.set_text(dataset);
    ui::show_beside_report(*this);
    // Needed besides resizeEvent(), because a window already open at the same size gets no resize
    // event.
    FormResize();
}

void TPlotCluster::connect_zoom(ui::Edit& edit, double& factor) {
    // Holds the edit and the factor by reference, so both must last as long as the handlers can be
    // called.
    const ui::Handler take_over = [this, &edit, &factor] { change_zoom(edit, factor); };
    edit.on_exit(take_over);
    connect(&ui::field<QLineEdit>(edit), &QLineEdit::returnPressed, this, ui::slot(take_over));
}

void TPlotCluster::change_zoom(ui::Edit& edit, double& factor) {
    const std::string typed = edit.text();
    // An empty optional compares less than any number, so text that is no number fails here along
    // with zero and negative values.
    if (const auto value = parse_real(typed); value > 0) {
        factor = *value;
        FormResize();
        return;
    }
    // First, because the message box takes the focus, and leaving the edit leads here again.
    edit.set_text(FloatToStrPad(std::max(factor, 0.1), 3, 1));
    ErrorMessage("ERROR: " + typed + " is not a valid number.");
}

void TPlotCluster::FormResize() {
    // A scroll bar for one direction must not make the picture overflow in the other.
    QSize room = ScrollBox1->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With zoom_y_ 2, zoom_x_ 1, a room of 900 by 600 and a bar of 16, the image becomes 884 by
    // 1200 and the vertical bar fits beside it. With both factors above 1, nothing is taken off.
    if (zoom_y_ > 1 && zoom_x_ <= 1) room.rwidth() -= bar;
    if (zoom_x_ > 1 && zoom_y_ <= 1) room.rheight() -= bar;
    Image1->resize(zoomed(room.width(), zoom_x_), zoomed(room.height(), zoom_y_));
    // resize() to an unchanged size repaints nothing, yet the diagram may be a new one.
    Image1->update();
}

Paint TPlotCluster::painting() const {
    // Reads the diagram and the size when it is called, not when it is made, and must not be
    // called once the window is gone.
    return [this](QPainter& painter) { ClusterPicture(diagram_, Image1->size()).Display_Dendrogram(painter); };
}

void TPlotCluster::save() {
    const auto file =
        ui::pick_file_to_save({.filter = "Bitmap files|*.bmp", .default_extension = ".bmp", .name = "Untitled"});
    if (file) save_bitmap(OutputPath(file->path), Image1->size(), painting());
}

void TPlotCluster::print() {
    bool to_file = false;
    try {
        // Lives inside the try block, so that the notice and the busy cursor are gone before any
        // of the messages below opens.
        TMessDlg notice(this);
        notice.say("Spooling picture ...");
        to_file = print_picture(Image1->size(), [&](QPainter& painter) {
            notice.say("Printing ...");
            painting()(painter);
        });
    } catch (const RefusedWrite& refused) {
        return ErrorMessage(refused.what());
    } catch (const ui::NoPrinter& none) {
        return ErrorMessage(none.what());
    } catch (const std::exception&) {
        return ErrorMessage("ERROR: Printing error.");
    }
    // A printout in a file has been told of with its place.
    if (!to_file) show_information("Printing complete.");
}

void TPlotCluster::resizeEvent(QResizeEvent*) { FormResize(); }

// Escape closes the window, like OK and like the suite's dialogs.
void TPlotCluster::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
    } else {
        QWidget::keyPressEvent(event);
    }
}

// Lets go of the tree when the window closes; present() brings the next one.
void TPlotCluster::closeEvent(QCloseEvent*) { diagram_ = ClusterDiagram(); }

}  // namespace kovalt
