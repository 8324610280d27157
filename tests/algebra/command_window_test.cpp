#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class CommandWindow : public AlgebraTest {
protected:
    CommandWindow() { play("command MatrixAlgebra1Click"); }

    static QLineEdit& field() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowTitle() == "Matrix Algebra Command Window")
                return *window->findChild<QLineEdit*>("Edit1");
        }
        throw std::logic_error("no command window");
    }

    /// What the field holds afterwards.
    static std::string press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&field(), &event);
        return field().text().toStdString();
    }
};

TEST_F(CommandWindow, FillsNineTenthsOfTheUsableHeightAtItsTopLeft) {
    const QWidget& window = *field().window();
    const QRect usable = QApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().topLeft(), usable.topLeft());
    EXPECT_EQ(window.frameGeometry().height(), usable.height() * 9 / 10);
}

TEST_F(CommandWindow, EchoesLinesAndKeepsThemWhenClosed) {
    write_dataset("a", {{1}});
    play("algebra y = neg(a)\nset Edit1 = z = divc(a b)\nclick SpeedButton1\nclick CloseBtn");
    EXPECT_FALSE(field().isVisible());
    EXPECT_THAT(play("command SpeedButton1Click\nget Memo1").values,
                ElementsAre("->y = neg(a)|->|->z = divc(a b)|ERROR: B was supposed to be a number."));
}

TEST_F(CommandWindow, ArrowsWalkThroughTheHistory) {
    EXPECT_EQ(press(Qt::Key_Up), "");
    play("algebra first\nalgebra second");
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Up, "second"},   {Qt::Key_F1, "first"},    {Qt::Key_Up, "first"},   {Qt::Key_Down, "first"},
        {Qt::Key_Down, "second"}, {Qt::Key_Down, "second"}, {Qt::Key_Down, "first"},
    };
    for (const auto& [key, line] : steps) EXPECT_EQ(press(key), line);
}

TEST_F(CommandWindow, ClosesOnExitEscapeAndTheWordQuit) {
    type("Exit");
    EXPECT_FALSE(field().isVisible());
    for (const auto& [text, key] : {std::pair("y =", Qt::Key_Escape), std::pair("Quit", Qt::Key_Space)}) {
        play("command MatrixAlgebra1Click");
        press(Qt::Key_Home);
        EXPECT_TRUE(field().isVisible());
        field().setText(text);
        EXPECT_EQ(press(key), "");
        EXPECT_FALSE(field().isVisible());
    }
}

TEST_F(CommandWindow, ChangesTheFontSize) {
    const std::pair<const char*, int> steps[] = {
        {"algebra fontsize 20", 20}, {"click ZoomUpBtn", 22}, {"algebra fontsize big", 12}, {"click ZoomDownBtn", 10}};
    for (const auto& [script, points] : steps) {
        play(script);
        EXPECT_EQ(field().font().pointSize(), points) << script;
    }
}

TEST_F(CommandWindow, BrowseAppendsANameAndFolderChangesTheFolder) {
    ASSERT_TRUE(create_folders("old data"));
    write_dataset("a", {{1}});
    write_dataset("old data/b", {{2}});
    const std::string other = folder.path() + "/old data";
    EXPECT_THAT(play("choose a.##h\nclick Browse\nchoose old data/b.##h\nclick Browse\nget Edit1").values,
                ElementsAre("a\"" + other + "/b\""));
    EXPECT_THAT(play("choose old data\nclick Folder\nget Memo1").values, ElementsAre("New folder is " + other));
    EXPECT_THAT(play("choose gone\nclick Folder").messages, ElementsAre("Folder remains " + other));
}

}  // namespace
}  // namespace kovalt::test
