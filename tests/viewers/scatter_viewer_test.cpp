/*
 * Drives the scatter plot viewer by script, and checks tick texts, chart picture and label
 * placement directly. A dataset or an analysis supplies the layers, the boxes choose what is
 * drawn, and the scripts read points and limits back from Chart1. The viewer outlives a script, so
 * later play calls go on from the state earlier ones left. The picture tests bypass the window:
 * they fill a ScatterPlot, redraw it and build a ScatterPicture of fixed size from it.
 */
#include "viewers/scatter_viewer.h"

#include <QtWidgets>

#include <QtPrintSupport/QPrinter>

#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "ui/chart.h"
#include "ui/printer.h"
#include "viewers/scatter_picture.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(AxisTicks, FallOnRoundValuesWrittenWithTheirStepsDecimals) {
    const auto texts = [](double low, double high, double length) {
        std::vector<std::string> shown;
        for (const AxisTick& t : AxisTicks(low, high, length, 70)) shown.push_back(t.text.toStdString());
        return shown;
    };
    // Ticks here are 2 apart and start at the first multiple inside the range. The next two ranges
    // give steps of 0.1 and 0.005, and zero is written with as many decimals as its neighbours.
    EXPECT_THAT(texts(-2.3, 4.6, 420), ElementsAre("-2", "0", "2", "4"));
    EXPECT_THAT(texts(0, 0.3, 210), ElementsAre("0.0", "0.1", "0.2", "0.3"));
    EXPECT_THAT(texts(-0.012, 0.004, 280), ElementsAre("-0.010", "-0.005", "0.000"));
    // A range without width has no ticks, nor has one between two neighbouring doubles, where no
    // value lies in between to step to.
    EXPECT_THAT(texts(1, 1, 400), IsEmpty());
    EXPECT_THAT(texts(1e30, std::nextafter(1e30, 2e30), 400), IsEmpty());
}

/// Layers "Spring" and "Autumn" of four people; Cy has no second coordinate in spring.
void write_places() {
    write_stack("places", {{{-2, 1}, {4, 2}, {0, NA}, {1, 0}}, {{5, 6}, {7, 8}, {9, 10}, {11, 12}}},
                {.rows = {"Ann", "Bob", "Cy", "Di"}, .columns = {"East", "North"}, .matrices = {"Spring", "Autumn"}});
}

class ScatterViewer : public CommandTest {
protected:
    // Finds the viewer among the top-level windows by its object name, so a script must have
    // opened it first. Closing only hides it, and it is still found afterwards.
    static QMainWindow& window() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "TScatterPlotViewerDlg") return static_cast<QMainWindow&>(*top);
        }
        throw std::logic_error("the viewer was never opened");
    }
    static QWidget& chart() { return *window().findChild<QWidget*>("Chart1"); }

    Transcript open_places() {
        write_places();
        return play("command Viewer1Click\nchoose places.##h\nclick Open");
    }

    // Reads the chart in a script of its own, so each call gives the points as they stand at that
    // moment.
    std::vector<std::string> points() { return play("get Chart1").points; }
};

TEST_F(ScatterViewer, PlotsEachLayerOfAnOpenedDatasetWithTheRowsThatAreCompleteInAll) {
    EXPECT_THAT(open_places().windows, ElementsAre(" Scatter Plot Viewer"));
    EXPECT_EQ(window().windowTitle(), "Scatter Plot - places");
    const Transcript t = play("get StatusBar1\nget Matrix\nget X-Axis\nget Y-Axis\nget Chart1");
    // A bound of zero gets no margin, as the margin is a share of the bound itself: y runs from 0
    // to 2 * 1.15 = 2.3.
    EXPECT_THAT(t.values, ElementsAre("places", "Spring", "East", "North", "x -2.3 4.6 y 0 2.3"));
    EXPECT_THAT(t.points, ElementsAre("Ann -2 1", "Bob 4 2", "Di 1 0"));

    const Transcript centred = play("set Margins = 0\nset Center axes = on\nget Chart1");
    // Cy was dropped on opening, so the means are (-2 + 4 + 1) / 3 = 1 and (1 + 2 + 0) / 3 = 1.
    // With Cy's 0 the first would be 0.75.
    EXPECT_THAT(centred.values, ElementsAre("x -3 3 y -1 1"));
    EXPECT_THAT(centred.points, ElementsAre("Ann -3 0", "Bob 3 1", "Di 0 -1"));

    // Cy, whose autumn is complete, has left that layer too, and the others keep their labels.
    const Transcript autumn = play("set Center axes = off\nset Matrix = Autumn\nset Uniform axes = on\nget Chart1");
    // Uniform axes take the lowest and highest value of both dimensions: 5 from East and 12 from
    // North. The margin is still 0 from the script before.
    EXPECT_THAT(autumn.values, ElementsAre("x 5 12 y 5 12"));
    EXPECT_THAT(autumn.points, ElementsAre("Ann 5 6", "Bob 7 8", "Di 11 12"));
    EXPECT_THAT(play("set X-Axis = North\nget Chart1").points, ElementsAre("Ann 6 6", "Bob 8 8", "Di 12 12"));
}

TEST_F(ScatterViewer, FlipsAndDragsMoveThePlottedPointsUntilTheNextRedraw) {
    open_places();
    play("click horizontalflipbtn");
    // Both flips mirror about the middle of the plotted values: here x becomes 2 - x, and below y
    // becomes 2 - y.
    EXPECT_THAT(points(), ElementsAre("Ann 4 1", "Bob -2 2", "Di 1 0"));
    play("click verticalflipbtn");
    EXPECT_THAT(points(), ElementsAre("Ann 4 1", "Bob -2 0", "Di 1 2"));
    play("click R");

    play("drag Chart1 Bob 0.5 0.25");
    float x = 0, y = 0;
    ASSERT_EQ(std::sscanf(points()[1].c_str(), "Bob %f %f", &x, &y), 2);
    EXPECT_NEAR(x, 0.5, 1e-6);
    EXPECT_NEAR(y, 0.25, 1e-6);
    // A press beside every point takes none along.
    const QPointF empty = dynamic_cast<ui::Chart&>(chart()).pixel_of(3, 0);
    // The press at (3, 0) is two units from Di, the nearest point now that Bob has been dragged
    // away. The move reports the left button as held, so it would drag a point had the press
    // caught one.
    QMouseEvent press(QEvent::MouseButtonPress, empty, empty, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart(), &press);
    QApplication::sendEvent(&chart(), &move);
    EXPECT_EQ(points()[2], "Di 1 0");
    play("click R");
    EXPECT_THAT(points(), ElementsAre("Ann -2 1", "Bob 4 2", "Di 1 0"));
}

TEST_F(ScatterViewer, NewEmptiesThePlotAndClosingTheBoxesToo) {
    open_places();
    play("click New");
    EXPECT_THAT(points(), IsEmpty());
    // New clears what is drawn but keeps the coordinates, so a redraw brings the three complete
    // rows back. Closing empties the Matrix box as well, and the same redraw then finds nothing to
    // plot.
    play("click R");
    EXPECT_EQ(points().size(), 3u);
    play("click eXit");
    EXPECT_FALSE(window().isVisible());
    const Transcript t = play("command Viewer1Click\nget Matrix\nclick R\nget Chart1");
    EXPECT_THAT(t.values.front(), IsEmpty());
    EXPECT_THAT(t.points, IsEmpty());
}

TEST_F(ScatterViewer, EscapeClosesItFromAnyControl) {
    for (const char* control : {"Chart1", "pMatrixComboBox", "pMargins"}) {
        // Escape hides the window, so each round has to open it anew. The key is sent straight to
        // the control, whichever has the focus.
        open_places();
        ASSERT_TRUE(window().isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window().findChild<QWidget*>(control), &escape);
        EXPECT_FALSE(window().isVisible()) << control;
    }
}

TEST_F(ScatterViewer, ADatasetThatCannotBeReadIsNamedAndLeavesThePlotEmpty) {
    open_places();
    write_places();
    // Only the data file is cut short, so the dataset can still be picked and fails when its
    // values are read. The viewer was showing points before, so an empty chart means the old ones
    // went.
    std::filesystem::resize_file("places.##d", 30);
    const Transcript t = play("choose places.##h\nclick Open\nget Chart1");
    EXPECT_THAT(t.messages, ElementsAre(testing::HasSubstr("places")));
    EXPECT_THAT(t.points, IsEmpty());
}

TEST_F(ScatterViewer, AnAnalysisHandsOverItsLayersAndShowsThemOnUniformAxesWithoutScales) {
    tsmat first = matrix_of({{1, 2}, {3, 4}, {5, 0}});
    first.rdvn = tstrvec(std::vector<std::string>{"A", "B", "C"});
    first.mdvn = tstrvec(std::vector<std::string>{"Run"});
    const Transcript t = play(
        [&] {
            // The first matrix starts the set and brings the row labels. The second has no name
            // and is picked by position, #1 being the second entry. Its limits are -4 * 1.15 =
            // -4.6 and -1 + 0.15 = -0.85; those of the first are 0 and 5 * 1.15 = 5.75.
            setcoord(first, true, 1);
            setcoord(matrix_of({{-1, -1}, {-2, -2}, {-4, -4}}), false, 2);
            ShowScalingPlot();
        },
        "get Matrix\nget pUniformAxes\nget pScalesVisible\nget Chart1\nset Matrix = #1\nget Chart1");
    EXPECT_THAT(t.windows, ElementsAre(" Scatter Plot Viewer"));
    EXPECT_THAT(t.values, ElementsAre("Run", "on", "off", "x 0 5.75 y 0 5.75", "x -4.6 -0.85 y -4.6 -0.85"));
    EXPECT_THAT(t.points, ElementsAre("A 1 2", "B 3 4", "C 5 0", "A -1 -1", "B -2 -2", "C -4 -4"));
}

/// Whether the bytes begin with a metafile's header record, which names the format at byte 40.
bool is_metafile(const std::string& bytes) { return bytes.size() > 44 && bytes.substr(40, 4) == " EMF"; }

TEST_F(ScatterViewer, SavesCopiesAndPrintsTheChartAsItStands) {
    open_places();
    play("choose plot.emf\nclick Save as");
    const std::string saved = read_bytes("plot.emf");
    EXPECT_TRUE(is_metafile(saved));
    EXPECT_THAT(play("choose nowhere/plot.emf\nclick Save as").messages, ElementsAre("Unable to save."));

    // Cleared so that what is found afterwards must come from the copy.
    QApplication::clipboard()->clear();
    play("click ^C");
    const QMimeData& copied = *QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied.data("image/emf").toStdString(), saved);
    EXPECT_EQ(copied.data("image/x-emf").toStdString(), saved);
    const QImage bitmap = QApplication::clipboard()->image();
    // Images of different formats do not compare equal, hence the conversion.
    EXPECT_EQ(bitmap, chart().grab().toImage().convertToFormat(bitmap.format()));

    ui::chosen_printer().setOutputFileName("page.pdf");
    // The page must come out wider than high although the printer is set to portrait, and the
    // printer must have that setting back afterwards. The size is read from the PDF's MediaBox.
    ui::chosen_printer().setPageOrientation(QPageLayout::Portrait);
    EXPECT_THAT(play("click Print").messages,
                ElementsAre("Printing complete. The printout is the PDF file " + absolute_path("page.pdf") + "."));
    float width = 0, height = 0;
    const std::string pdf = read_bytes("page.pdf");
    const auto box = pdf.find("/MediaBox");
    ASSERT_NE(box, std::string::npos);
    ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [0 0 %f %f]", &width, &height), 2);
    EXPECT_GT(width, height);
    EXPECT_EQ(ui::chosen_printer().pageLayout().orientation(), QPageLayout::Portrait);
}

/// A picture of 400 x 300 pixels.
class ScatterPictures : public CommandTest {
protected:
    // Matrix rows and columns count from 1, the vector from 0. Without a margin the outermost
    // points lie on the edges of the plot area, which the pixel checks rely on. A further call
    // starts plot_ over with new coordinates.
    ScatterPicture picture(const std::vector<ScatterPoint>& points, const ScatterLook& look = {}) {
        tsmat m(static_cast<int>(points.size()), 2);
        for (int i = 1; i <= m.nr(); ++i) {
            m(i, 1) = static_cast<float>(points[i - 1].x);
            m(i, 2) = static_cast<float>(points[i - 1].y);
            m.rdvn.append(points[i - 1].label);
        }
        plot_.setcoord(m, true, 1);
        plot_.redraw({.margin = 0});
        return ScatterPicture(plot_, look, QSize(400, 300));
    }

    ScatterPlot plot_;
};

TEST_F(ScatterPictures, PixelsAndValuesMapBothWays) {
    for (const bool equal : {false, true}) {
        const ScatterPicture p = picture({{"A", 0, 0}, {"B", 10, 5}}, {.equal_scales = equal});
        EXPECT_EQ(p.pixel_of(0, 0), p.plot_area().bottomLeft());
        const QPointF corner = p.pixel_of(10, 5);
        EXPECT_EQ(corner, p.plot_area().topRight());
        const auto [x, y] = p.value_at(p.pixel_of(2.5, 4));
        EXPECT_NEAR(x, 2.5, 1e-12);
        EXPECT_NEAR(y, 4, 1e-12);
        // With one scale for both axes, ranges of 10 and 5 need an area twice as wide as high.
        if (equal) {
            EXPECT_NEAR(p.plot_area().width(), 2 * p.plot_area().height(), 1e-9);
        }
    }
    // An axis that spans nothing still gives its points a place.
    const ScatterPicture flat = picture({{"A", 1, 3}, {"B", 1, 4}});
    // Here the x span is 1 - 1 = 0, and dividing by it would give no usable pixel.
    EXPECT_TRUE(flat.plot_area().contains(flat.pixel_of(1, 3)));
}

TEST_F(ScatterPictures, LabelsCoverNeitherEachOtherNorPointsAndAreLeftOutInACrowd) {
    std::vector<ScatterPoint> points{{"Lone", 0, 0}, {"Corner", 10, 10}};
    for (int k = 0; k < 12; ++k) points.push_back({"Crowd" + std::to_string(k), 5, 5});
    const ScatterLook look;
    const ScatterPicture p = picture(points, look);
    const std::vector<QRectF> boxes = p.label_boxes();
    ASSERT_EQ(boxes.size(), points.size());

    const QPointF lone = p.pixel_of(0, 0);
    EXPECT_NEAR(boxes[0].center().x(), lone.x(), 0.5);
    // The label sits centred above its point, clear of the marker by label_distance.
    EXPECT_NEAR(boxes[0].bottom(), lone.y() - ScatterPicture::marker - look.label_distance, 1e-9);
    EXPECT_FALSE(boxes[1].isEmpty()) << "a corner point finds a place inside the picture";
    EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(boxes[1]));
    const auto written = std::ranges::count_if(boxes, [](const QRectF& box) { return !box.isEmpty(); });
    // Lone, Corner and at least three of the crowd must be written, but not all 14. A label left
    // out keeps its slot as an empty box, so boxes and points share their indexes.
    EXPECT_GT(written, 4);
    EXPECT_LT(written, static_cast<long>(points.size()));
    for (std::size_t a = 0; a < boxes.size(); ++a) {
        const QPointF at = p.pixel_of(points[a].x, points[a].y);
        const QRectF marker(at - QPointF(ScatterPicture::marker, ScatterPicture::marker),
                            at + QPointF(ScatterPicture::marker, ScatterPicture::marker));
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            // This covers a == b too: a label must clear its own marker. Between two labels that
            // case is skipped, since a box meets itself.
            EXPECT_FALSE(boxes[b].intersects(marker)) << a << " " << b;
            if (a != b && !boxes[a].isEmpty()) {
                EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " " << b;
            }
        }
    }
    // With labels switched off the list has no entries at all, rather than empty boxes.
    EXPECT_THAT(picture(points, {.point_labels = false}).label_boxes(), IsEmpty());
}

TEST_F(ScatterPictures, APointThatIsNotFiniteIsNeitherPaintedNorLabelled) {
    const ScatterPicture p = picture({{"A", 0, 0}, {"B", NAN, 1}, {"C", 4, 2}});
    const std::vector<QRectF> boxes = p.label_boxes();
    ASSERT_EQ(boxes.size(), 3u);
    // B keeps its slot as an empty box, so the box of C is still found at index 2.
    EXPECT_TRUE(boxes[1].isEmpty());
    EXPECT_FALSE(boxes[0].isEmpty());
    EXPECT_FALSE(boxes[2].isEmpty());
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    // Painting only has to finish here; no pixel is compared.
    p.paint(painter);
}

}  // namespace
}  // namespace kovalt::test
