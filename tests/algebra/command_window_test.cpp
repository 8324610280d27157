/*
 * Drives the matrix algebra command window as a person would, through script commands, direct key
 * events and keys delivered to the native window. It checks the window's place and font, the echo
 * of lines, the history, the ways to close, and typing while a line runs. The window is looked up
 * afresh among the application's top-level widgets, and it stays there when closed, so a test can
 * still inspect it. Within a test the steps build on each other, since history, font size and
 * current folder carry over.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "algebra/algebra_test.h"
#include "algebra/interpreter.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class CommandWindow : public AlgebraTest {
protected:
    // Opens the window before each test body, because the lookup of its field throws when there is
    // none.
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
        // The event goes straight to the field, whatever has the focus, and is handled before
        // sendEvent returns. It carries no text, so a key such as Space inserts no character by
        // itself.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&field(), &event);
        return field().text().toStdString();
    }
};

TEST_F(CommandWindow, FillsNineTenthsOfTheUsableHeightAtItsTopLeft) {
    const QWidget& window = *field().window();
    const QRect usable = QApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().topLeft(), usable.topLeft());
    // Multiplying before dividing keeps the whole-number result exact to the pixel: 1055 gives
    // 9495 / 10 = 949.
    EXPECT_EQ(window.frameGeometry().height(), usable.height() * 9 / 10);
}

TEST_F(CommandWindow, EchoesLinesAndKeepsThemWhenClosed) {
    write_dataset("a", {{1}});
    // The first line is run by the script and the second through the field and its button; both
    // must be echoed alike, with an empty prompt between them.
    play("algebra y = neg(a)\nset Edit1 = z = divc(a b)\nclick SpeedButton1\nclick CloseBtn");
    EXPECT_FALSE(field().isVisible());
    EXPECT_THAT(play("command SpeedButton1Click\nget Memo1").values,
                ElementsAre("->y = neg(a)|->|->z = divc(a b)|ERROR: B was supposed to be a number."));
}

TEST_F(CommandWindow, ArrowsWalkThroughTheHistory) {
    EXPECT_EQ(press(Qt::Key_Up), "");
    play("algebra first\nalgebra second");
    // The steps share one position in the history, so their order matters. F1 works like Up, and
    // Up stays on the oldest line. The first Down after that shows the oldest line again, and Down
    // at the newest repeats it once before starting over from the oldest.
    const std::pair<Qt::Key, const char*> steps[] = {
        {Qt::Key_Up, "second"},   {Qt::Key_F1, "first"},    {Qt::Key_Up, "first"},   {Qt::Key_Down, "first"},
        {Qt::Key_Down, "second"}, {Qt::Key_Down, "second"}, {Qt::Key_Down, "first"},
    };
    for (const auto& [key, line] : steps) EXPECT_EQ(press(key), line);
}

TEST_F(CommandWindow, ClosesOnExitEscapeAndTheWordQuit) {
    type("Exit");
    EXPECT_FALSE(field().isVisible());
    // Escape closes whatever the field holds, while the word Quit closes as soon as Space follows
    // it. Both leave the field empty, and Home, pressed first, must do neither.
    for (const auto& [text, key] : {std::pair("y =", Qt::Key_Escape), std::pair("Quit", Qt::Key_Space)}) {
        play("command MatrixAlgebra1Click");
        press(Qt::Key_Home);
        EXPECT_TRUE(field().isVisible());
        field().setText(text);
        EXPECT_EQ(press(key), "");
        EXPECT_FALSE(field().isVisible());
    }
}

// A person types on while a long line runs. The keys reach the command field in order, the line they complete runs once
// the long one has ended, and only Escape stops it.
TEST_F(CommandWindow, KeysTypedWhileALineRunsWaitTheirTurnAndOnlyEscapeStopsIt) {
    write_dataset("x", {{0, 1}, {1, 0}});
    // Held by reference, so the timer's callback sees lines added while the command is still
    // running.
    const auto& lines = algebra::the_interpreter().transcript.lines();
    const auto waiting_window = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "TWaitingForm" && window->isVisible()) return window;
        }
        return static_cast<QWidget*>(nullptr);
    };
    // As the windowing system delivers them to the window that it gives the keys: Qt drops those for a window that
    // another blocks.
    const auto type_keys = [](const std::string& keys, QWidget& window) {
        for (const char key : keys) {
            if (key == '\n' || key == '\x1b') {
                QTest::keyClick(window.windowHandle(), key == '\n' ? Qt::Key_Return : Qt::Key_Escape);
            } else {
                QTest::keyClick(window.windowHandle(), key);
            }
        }
    };
    QWidget& command_window = *field().window();
    // Records what was typed and also serves as the callback's state: its size, 0, 1 or 2, selects
    // the next step, so each step happens once. It is declared before the timer and therefore
    // outlives it.
    std::vector<std::string> typed;
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        // Nothing is typed unless the latest echo is the long line, which keeps the keys from
        // arriving before it starts or after the next line has begun.
        const auto echo =
            std::find_if(lines.rbegin(), lines.rend(), [](const auto& line) { return line.starts_with("->"); });
        if (echo == lines.rend() || !echo->starts_with("->long")) return;
        QWidget* window = waiting_window();
        if (typed.empty()) {
            // The field has the focus, as it has whenever a person types into the window; the driver's own typing
            // leaves it.
            field().setFocus();
            typed.push_back("y = i");
            type_keys("y = i", command_window);
        } else if (typed.size() == 1 && window != nullptr) {
            // The command window keeps the keys, though a click may give them to the waiting window.
            typed.push_back(QApplication::activeWindow() == window ? "the waiting window took the focus" : "d(2)");
            type_keys("d(2)", command_window);
            // The line is spread over both windows on purpose. Together the keys must read "y =
            // id(2)", Return and "z =", in that order.
            type_keys("\nz", *window);
            type_keys(" =", command_window);
        } else if (typed.size() == 2) {
            // The waiting window still being there shows that Return, typed in the step before,
            // did not stop the run.
            typed.push_back(window != nullptr ? "still running" : "stopped");
            type_keys("\x1b", command_window);
        }
    });
    // With an interval of 0 the timer fires whenever events are processed, which happens inside
    // the call below while the long line runs.
    typist.start(0);
    type("long = beta(x 0 1 0.0000001)");
    typist.stop();
    EXPECT_THAT(typed, ElementsAre("y = i", "d(2)", "still running"));
    EXPECT_FALSE(exists("long"));
    EXPECT_TRUE(exists("y"));
    EXPECT_EQ(field().text(), "z =");
    const auto stopped = std::find(lines.begin(), lines.end(), "->long = beta(x 0 1 0.0000001)");
    const auto said = std::find_if(stopped, lines.end(), [](const std::string& line) { return line.starts_with("S"); });
    // Guards the range built next, which would run past the end if the message were not found or
    // had fewer than two lines after it.
    ASSERT_GE(std::distance(said, lines.end()), 3);
    EXPECT_THAT(std::vector(said, said + 3),
                ElementsAre("Stopped: the run was ended by STOP, and nothing was saved.", "->", "->y = id(2)"));
}

TEST_F(CommandWindow, ChangesTheFontSize) {
    // Each step starts from the size the one before left: 20 + 2 = 22, then a size that is no
    // number gives 12, and 12 - 2 = 10.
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
    // A dataset in the current folder is added by its bare name, one elsewhere by its quoted full
    // path. Each is appended to what the field already holds.
    EXPECT_THAT(play("choose a.##h\nclick Browse\nchoose old data/b.##h\nclick Browse\nget Edit1").values,
                ElementsAre("a\"" + other + "/b\""));
    EXPECT_THAT(play("choose old data\nclick Folder\nget Memo1").values, ElementsAre("New folder is " + other));
    // This relies on the change of folder just before: a choice that does not exist leaves that
    // folder current.
    EXPECT_THAT(play("choose gone\nclick Folder").messages, ElementsAre("Folder remains " + other));
}

}  // namespace
}  // namespace kovalt::test
