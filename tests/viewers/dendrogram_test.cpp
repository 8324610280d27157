/*
 * Tests cluster diagrams first as computed lines, then as pictures in their window. A diagram
 * takes a matrix of levels by nodes, while the datasets on disk are nodes by levels, so the two
 * are transposes of each other. The window tests work by script and compare pictures saved to a
 * file and read back. They use the one remembered window, so a drawing or a click changes what the
 * next saved picture shows.
 */
#include <QtWidgets>

#include <QtPrintSupport/QPrinter>

#include "base/settings.h"
#include "core/transpose.h"
#include "dataset/older_matrix.h"
#include "driver/command_test.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "ui/printer.h"
#include "viewers/cluster_picture.h"
#include "viewers/cluster_window.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;
using Style = TreeLine::Style;

/// Nodes 1 and 3 join at level 1, node 4 at level 3 and node 2 at level 4. They are drawn as 2, 1, 3, 4.
ClusterTree small_tree() {
    // Rows are levels and columns are nodes. Only four of the six rows make the tree: the fifth
    // gives node 1 the cluster 0, which ends it.
    return ClusterTree(
        matrix_of<timat>({{3, 2, 3, 4}, {3, 2, 3, 4}, {4, 2, 4, 4}, {4, 4, 4, 4}, {0, 1, 2, 3}, {1, 1, 1, 1}}));
}

TEST(ClusterDiagram, DrawsBothKinds) {
    const ClusterDiagram dendrogram(small_tree(), DiagramKindFromText("d"));
    EXPECT_EQ(dendrogram.depth(), 4);
    EXPECT_EQ(dendrogram.tree().node_at(1), 2);
    // Each point is a level and a position. Nodes 1 and 3, at positions 2 and 3, meet at 2.5; node
    // 4 joins them at (2.5 + 4) / 2 = 3.25; node 2, at position 1, joins at (1 + 3.25) / 2 =
    // 2.125. The last line is a stub that runs one level past the depth.
    EXPECT_THAT(dendrogram.lines(),
                UnorderedElementsAre(TreeLine{{0, 1}, {4, 1}}, TreeLine{{0, 2}, {1, 2}}, TreeLine{{0, 3}, {1, 3}},
                                     TreeLine{{0, 4}, {3, 4}}, TreeLine{{1, 2}, {1, 3}}, TreeLine{{1, 2.5}, {3, 2.5}},
                                     TreeLine{{3, 2.5}, {3, 4}}, TreeLine{{3, 3.25}, {4, 3.25}},
                                     TreeLine{{4, 1}, {4, 3.25}}, TreeLine{{4, 2.125}, {5, 2.125}}));
    // The tree kind slants a join over the level before it. Node 2 joins at level 4, so its guide
    // runs to level 3 and a sloping line goes on to (4, 2.125).
    EXPECT_THAT(
        ClusterDiagram(small_tree(), DiagramKindFromText("tree")).lines(),
        UnorderedElementsAre(TreeLine{{0, 1}, {3, 1}, Style::guide}, TreeLine{{0, 4}, {2, 4}, Style::guide},
                             TreeLine{{0, 2}, {1, 2.5}}, TreeLine{{0, 3}, {1, 2.5}}, TreeLine{{1, 2.5}, {2, 2.5}},
                             TreeLine{{2, 2.5}, {3, 3.25}}, TreeLine{{2, 4}, {3, 3.25}},
                             TreeLine{{3, 3.25}, {4, 2.125}}, TreeLine{{3, 1}, {4, 2.125}}));
    // A kind that is not recognised draws nothing instead of failing.
    EXPECT_THAT(ClusterDiagram(small_tree(), DiagramKindFromText("x")).lines(), testing::IsEmpty());
}

TEST(ClusterDiagram, ClicksLeadIntoAClusterAndOutAgain) {
    ClusterDiagram diagram(small_tree(), DiagramKind::dendrogram);
    const auto red_lines = [&] { return std::ranges::count(diagram.lines(), Style::highlighted, &TreeLine::style); };
    const TreeScale scale{100, 100};
    // The line of nodes 1 and 3 ends at (3, 2.5). A click 0.16 beyond misses it, while the one at
    // 0.14 below takes it.
    diagram.left_click({3.16, 2.5}, scale);
    diagram.left_click({2, 1}, scale);
    EXPECT_EQ(red_lines(), 0) << "too far, and a single node";

    diagram.left_click({3.14, 2.5}, scale);
    // The four are the lines of nodes 1 and 3, the upright that joins them and the line leading on
    // to level 3.
    EXPECT_EQ(red_lines(), 4);
    // With a cluster highlighted, a click even away from it leads in: to positions 2 to 3 and
    // depth 2, the last level before node 4 joins.
    diagram.left_click({0, 0}, scale);
    EXPECT_EQ(red_lines(), 0);
    EXPECT_EQ(std::tuple(diagram.top().first, diagram.top().last, diagram.depth()), std::tuple(2, 3, 2));

    diagram.left_click({2, 2.5}, scale);
    // The first right click only takes the highlight back; the second leads out to the whole tree.
    diagram.right_click();
    EXPECT_EQ(red_lines(), 0);
    EXPECT_EQ(diagram.depth(), 2);
    diagram.right_click();
    EXPECT_EQ(diagram.depth(), 4);
}

class DendrogramWindow : public CommandTest {
protected:
    DendrogramWindow() { write_dataset("part", {{3, 4, 4}, {2, 2, 4}, {3, 4, 4}, {4, 4, 4}}); }

    Transcript draw(const std::string& name) { return play("command Draw2Click\nset InputFn = " + name + "\nok"); }

    QImage saved_picture() {
        // The script names the file before the click that asks for it. Every call replaces the
        // file, and an image that cannot be read comes back null.
        play("choose picture\nclick Save");
        return QImage("picture.bmp");
    }
};

TEST_F(DendrogramWindow, ZoomsSavesAndPrints) {
    EXPECT_THAT(draw("part").windows, ElementsAre("Cluster Diagram"));
    const QImage fitted = saved_picture();
    EXPECT_EQ(fitted.depth(), 8);
    play("set ZoomX = 2\nset ZoomY = 3");
    EXPECT_EQ(saved_picture().size(), QSize(2 * fitted.width(), 3 * fitted.height()));

    const Transcript refused = play("set ZoomX = wide\nset ZoomY = 0\nget ZoomX");
    EXPECT_THAT(refused.messages, ElementsAre("ERROR: wide is not a valid number.", "ERROR: 0 is not a valid number."));
    EXPECT_THAT(refused.values, ElementsAre("2.0"));

    ui::chosen_printer().setOutputFileName("page.pdf");
    EXPECT_THAT(play("click Print").messages,
                ElementsAre("Printing complete. The printout is the PDF file " + absolute_path("page.pdf") + "."));
    EXPECT_TRUE(file_exists("page.pdf"));
    ui::chosen_printer().setOutputFileName("nowhere/page.pdf");
    EXPECT_THAT(play("click Print").messages, ElementsAre("ERROR: Printing error."));
    // Before a printer or a file is chosen.
    ui::chosen_printer().setOutputFileName({});
    ui::chosen_printer().setPrinterName({});
    EXPECT_THAT(
        play("click Print").messages,
        ElementsAre("No printer is set up. Choose a printer, or a PDF file to print to, in File > Print Setup."));

    // Drawing again returns to the fitted size, dropping the zoom of 2 by 3.
    draw("part");
    EXPECT_EQ(saved_picture(), fitted);
}

TEST_F(DendrogramWindow, ALargeDatasetIsDrawnAsItsLevelsByNodes) {
    // More nodes than are read at a time, and clusters that are not nested; in "cut" node 1 has the cluster 0 at the
    // third level, after which the levels, left unread, hold anything.
    Rows cells(70, std::vector<double>(5));
    for (int node = 0; node < 70; ++node) {
        // Nodes 0 and 9 share cluster 1 at level 0 but have clusters 2 and 6 at level 1, so the
        // clusters do not nest.
        for (int level = 0; level < 5; ++level) cells[node][level] = 1 + (node * (level + 3) + level) % (9 - level);
    }
    write_dataset("large", cells);
    cells[0][2] = 0;
    cells[5][4] = -7;
    write_dataset("cut", cells);
    for (const std::string name : {"large", "cut"}) {
        draw(name);
        const QImage drawn = saved_picture();
        // Here the whole matrix is loaded and transposed in memory, to give the picture that the
        // window's own reading must match pixel for pixel.
        ClusterTree expected(transposeof(load_dataset<lmatrix>(name)));
        ui::remembered<TPlotCluster>().present(ClusterDiagram(std::move(expected), DiagramKind::dendrogram), name);
        EXPECT_EQ(saved_picture(), drawn) << name;
    }
}

TEST_F(DendrogramWindow, TheMouseReachesWhatIsPainted) {
    draw("part");
    const QImage whole = saved_picture();
    QWidget& canvas = *ui::remembered<TPlotCluster>().findChild<QWidget*>("Image1");
    const ClusterDiagram same(ClusterTree(matrix_of<timat>({{3, 2, 3, 4}, {4, 2, 4, 4}, {4, 4, 4, 4}})));
    // The pixel is worked out from an equal diagram at the size of the canvas. (2, 2.5) is the
    // right end of the line of nodes 1 and 3, so a point nine pixels to its left lies on that
    // line.
    const QPointF spot = ClusterPicture(same, canvas.size()).pixel_of({2, 2.5});
    const auto press = [&](Qt::MouseButton button) {
        QMouseEvent event(QEvent::MouseButtonPress, spot, spot, button, button, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &event);
    };
    press(Qt::LeftButton);
    EXPECT_EQ(saved_picture().pixelColor(spot.toPoint() - QPoint(9, 0)), QColor(Qt::red));
    press(Qt::RightButton);
    EXPECT_EQ(saved_picture(), whole);
}

TEST_F(DendrogramWindow, EscapeClosesItFromAnyControl) {
    QWidget& window = ui::remembered<TPlotCluster>();
    for (const char* control : {"Image1", "ZoomX"}) {
        draw("part");
        ASSERT_TRUE(window.isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window.findChild<QWidget*>(control), &escape);
        EXPECT_FALSE(window.isVisible()) << control;
    }
}

TEST_F(DendrogramWindow, DrawsWhateverLoadsAndAsksAgainOtherwise) {
    for (const Rows& cells : {Rows{{1}}, Rows{{0, 1}, {2, 2}}, Rows{{1, 5, 1}, {1, 6, 2}, {NA, -5, 3}}, Rows{}}) {
        write_dataset("odd", cells);
        EXPECT_THAT(draw("odd").messages, testing::IsEmpty());
        EXPECT_FALSE(saved_picture().isNull());
    }
    // A name that cannot be loaded keeps the dialog open with that name in it; cancelling goes
    // back to the last name accepted.
    const Transcript t = play("command Draw3Click\nset InputFn = absent\nok\nget InputFn\ncancel\nget InputFn");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("absent")));
    EXPECT_THAT(t.values, ElementsAre("absent", "odd"));

    play([] { ShowDendrogram("part", DiagramKind::tree, RowOrder::reversed); }, "ok");
    EXPECT_THAT(read_dataset(join_path(settings.ScratchPath, "rdend")).rdvn, ElementsAre("4", "3", "2", "1"));
}

}  // namespace
}  // namespace kovalt::test
