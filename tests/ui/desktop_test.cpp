/*
 * Runs the real desktop, with its Qt windows and event loops, and checks what a person would meet:
 * tab order, message boxes, STOP, progress, the report window and the fit of windows to the
 * screen. A modal call blocks until its window closes, so a test first arranges an action with
 * when_shown() or a timer and then makes the call; the action runs inside that window's loop.
 * Windows without a modal loop are found among the top-level widgets by object name or title. The
 * last tests play scripts on the built-in log viewer.
 */
#include "ui/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#ifdef __x86_64__
#include <cpuid.h>
#endif

#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "report/log.h"
#include "ui/form.h"
#include "ui/log_viewer.h"
#include "ui/progress_dialog.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

// Sends the key to the widget that has the focus inside the window, so the window must have one.
// The event is handled before this returns.
void press_key(QWidget& window, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window.focusWidget(), &event);
}

/// Acts on the next modal window from inside its real event loop.
void when_shown(std::function<void(QWidget&)> action) {
    // A zero timer fires when events are next processed, so this has to be set before the blocking
    // call. By then that window must be the active modal one, as the pointer is followed without a
    // test.
    QTimer::singleShot(0, [action] { action(*QApplication::activeModalWidget()); });
}

// Gives the first child of the wanted type in the top-level window of that object name, at
// whatever depth. A null result tells that no such window exists, which one test uses to see that
// a window has gone.
template <class Widget>
Widget* shown_in(const char* window_name) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == window_name) return window->findChild<Widget*>();
    }
    return nullptr;
}

/// The desktop that people get, in place of the scripted one.
class RealDesktop : public CommandTest {
protected:
    // As a member it lasts as long as the test, and free functions such as ConfirmMessage() reach
    // it without being given it.
    ui::Desktop desktop;
};

TEST_F(RealDesktop, TabFollowsTheLayoutEnterAcceptsAndEscapeCancels) {
    struct Small : ui::Form {
        // The layout is First, Second, Third, while the members are declared the other way round.
        // Tab order taken from the order of creation would therefore fail the test.
        Small() : Form("Small") { add(group("Files", First), row(Second, Third)); }
        ui::Edit Third{"Third", "3"};
        ui::CheckBox Second{"Second", "2"};
        ui::InputDataset First{"First", "1"};
    };
    std::vector<std::string> visited;
    when_shown([&](QWidget& form) {
        form.findChild<QWidget*>("First")->setFocus();
        // Six steps from First pass the five other stops and come back to it. The browse button of
        // the dataset chooser is not a stop.
        for (int i = 0; i < 6; ++i) {
            press_key(form, Qt::Key_Tab);
            visited.push_back(form.focusWidget()->objectName().toStdString());
        }
        press_key(form, Qt::Key_Return);
    });
    EXPECT_TRUE(ui::show<Small>());
    EXPECT_THAT(visited, ElementsAre("Second", "Third", "OKBtn", "CancelBtn", "HelpBtn", "First"));

    // The second showing needs an action of its own, as the first timer fired once.
    when_shown([](QWidget& form) { press_key(form, Qt::Key_Escape); });
    EXPECT_FALSE(ui::show<Small>());
}

TEST_F(RealDesktop, MessageBoxesGiveThePressedButton) {
    const auto press = [](QMessageBox::StandardButton button) {
        // The cast holds because the window that opens next is a message box. The click closes it
        // and lets the call below return.
        when_shown([button](QWidget& box) { static_cast<QMessageBox&>(box).button(button)->click(); });
    };
    press(QMessageBox::Yes);
    EXPECT_TRUE(ConfirmMessage("Sure?"));
    press(QMessageBox::No);
    EXPECT_FALSE(ConfirmMessage("Sure?"));
    press(QMessageBox::Cancel);
    // True means Cancel here, whereas from ConfirmMessage() it means Yes.
    EXPECT_TRUE(WarningMessage("Careful."));
}

// A long message, in words or as one long path, wraps within the screen and shows all its lines and its button.
TEST_F(RealDesktop, ALongMessageIsShownWholeWithinTheScreen) {
    const QRect usable = QApplication::primaryScreen()->availableGeometry();
    // 258 characters without a space, so wrapping at spaces alone would leave it on one line wider
    // than the screen.
    const std::string path = "/home/analyst/" + std::string(240, 'n') + ".ods";
    for (const std::string& text :
         {"Unable to save " + path + ": another user owns the file there, and replacing it would take it from them.",
          path}) {
        when_shown([&](QWidget& box) {
            EXPECT_TRUE(usable.contains(box.frameGeometry())) << text;
            // Scrolling would also fit the box to the screen, but would hide part of the message.
            EXPECT_EQ(box.findChild<QScrollArea*>(), nullptr) << text;
            const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
            ASSERT_NE(label, nullptr);
            // The label's corner is mapped into the box's coordinates, so that both rectangles are
            // measured from the same origin.
            EXPECT_TRUE(box.rect().contains(QRect(label->mapTo(&box, QPoint()), label->size()))) << text;
            // A line wider than the label, or more lines than it is tall, would not be seen. The label wraps at word
            // boundaries alone.
            QTextDocument document;
            document.setDefaultFont(label->font());
            // The document's default margin would add to the measured size and make a text that
            // fits look too large.
            document.setDocumentMargin(0);
            QTextOption wrap = document.defaultTextOption();
            wrap.setWrapMode(QTextOption::WordWrap);
            document.setDefaultTextOption(wrap);
            // Measures what the label holds, which is what gets painted, and not the message that
            // was passed in.
            document.setPlainText(label->text());
            document.setTextWidth(label->contentsRect().width());
            EXPECT_LE(document.size().height(), label->contentsRect().height()) << text;
            // Word wrap does not break a word that is too long; the word makes the ideal width
            // exceed the text width instead. The height alone would not show that.
            EXPECT_LE(document.idealWidth(), label->contentsRect().width()) << text;
            // What is copied from the box is the text, as given.
            auto* selectable = const_cast<QLabel*>(label);
            // Without this flag the label has no selection, and the copy below would have nothing
            // to take.
            ASSERT_TRUE(selectable->textInteractionFlags() & Qt::TextSelectableByMouse);
            selectable->setSelection(0, static_cast<int>(selectable->text().size()));
            QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QApplication::sendEvent(selectable, &copy);
            EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text);
            auto* ok = static_cast<QMessageBox&>(box).button(QMessageBox::Ok);
            EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint()), ok->size()))) << text;
            // Ends the box's loop, so that ErrorMessage() returns and the next text gets its turn.
            ok->click();
        });
        ErrorMessage(text);
    }
}

TEST_F(RealDesktop, StopIsReportedOnceAndANewWindowForgetsIt) {
    const auto press_stop_button = [] { shown_in<QPushButton>("TWaitingForm")->click(); };
    const Waiting waiting("First");
    press_stop_button();
    // The first poll takes the request and clears it, so the second finds none.
    EXPECT_TRUE(desktop.poll_stop());
    EXPECT_FALSE(desktop.poll_stop());
    // A request outlives the window's losing and regaining the focus.
    press_stop_button();
    // The events go to the window and not to the button, as they do when the user turns to another
    // program and back.
    QWidget& window = *shown_in<QPushButton>("TWaitingForm")->window();
    for (const QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        QEvent event(type);
        QApplication::sendEvent(&window, &event);
    }
    EXPECT_TRUE(desktop.poll_stop());
    press_stop_button();
    // The request made just before belongs to the first window and must not stop the work
    // announced by the second.
    ShowWaiting("Second");
    EXPECT_FALSE(desktop.poll_stop());
    CloseWaiting();
    EXPECT_EQ(shown_in<QPushButton>("TWaitingForm"), nullptr);
}

TEST_F(RealDesktop, TheProgressWindowFollowsTheComputation) {
    const ui::ProgressDialog progress;
    report_progress("Inverse completed.");
    const Waiting waiting("Working");
    // Both windows are open by now, so this one call has to move both gauges.
    checkpoint(1, 4);
    EXPECT_EQ(shown_in<QPlainTextEdit>("TProgressDlg")->toPlainText(), "Inverse completed.");
    for (const char* window : {"TProgressDlg", "TWaitingForm"}) {
        const QProgressBar& bar = *shown_in<QProgressBar>(window);
        // One step of four is a quarter, whatever scale the bar uses: value times 4 equals the
        // maximum.
        EXPECT_EQ(bar.value() * 4, bar.maximum());
        // A title bar, and no button on it: the window ends with its work, or with STOP.
        const Qt::WindowFlags flags = bar.window()->windowFlags();
        EXPECT_TRUE(flags.testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint)) << window;
        // testFlags() above asks for both flags together; the mask here finds even one that should
        // be absent.
        EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint))
            << window;
    }
}

#ifdef __x86_64__
/// Whether the processor tells which parts of its register state are in use, and has the AVX part.
bool tells_upper_halves() {
    // Leaf 0xd, subleaf 1 of CPUID reports in bit 2 of eax whether xgetbv accepts 1 in ecx. The
    // test for AVX comes first, and __get_cpuid_count() gives 0 where the leaf does not exist.
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __builtin_cpu_supports("avx") && __get_cpuid_count(0xd, 1, &eax, &ebx, &ecx, &edx) && (eax & 4) != 0;
}

// Call this after tells_upper_halves() has said yes, as the instruction faults elsewhere. With 1
// in ecx, xgetbv reports the register state in use, and bit 2 is the upper halves. It also writes
// edx, which is why high is declared though unused. The asm is volatile because its operands look
// the same each time, and the compiler might otherwise reuse an earlier answer.
bool upper_halves_in_use() {
    unsigned in_use = 0, high = 0;
    asm volatile("xgetbv" : "=a"(in_use), "=d"(high) : "c"(1));
    return (in_use & 4) != 0;
}

/// As painting code compiled for AVX may leave them.
void fill_upper_halves() { asm volatile("vcmptrueps %%ymm0, %%ymm0, %%ymm0" : : : "xmm0"); }
#endif

// SSE arithmetic runs at a fraction of its speed while the upper halves of the AVX registers are in use, which Qt's
// painting can leave them. Whatever a computation asks of the desktop clears them before the computation goes on.
TEST_F(RealDesktop, AComputationGoesOnWithTheUpperHalvesOfTheVectorRegistersClear) {
#ifdef __x86_64__
    if (!tells_upper_halves()) GTEST_SKIP() << "The processor does not tell whether its AVX registers are in use.";
    // The order matters: the windows are shown before the calls that update them and closed after,
    // so those calls have something to paint.
    const std::vector<std::pair<const char*, std::function<void()>>> calls{
        {"showing the progress window", ui::show_progress_dialog},
        {"a line of progress", [] { report_progress("Inverse completed."); }},
        {"the gauge", [&] { desktop.show_progress(0.25); }},
        {"showing the waiting window", [] { ShowWaiting("Working"); }},
        {"asking for STOP", [&] { (void)desktop.poll_stop(); }},
        {"closing the waiting window", CloseWaiting},
        {"the busy cursor", [&] { desktop.set_busy(true); }},
        {"the normal cursor", [&] { desktop.set_busy(false); }},
        {"repainting", ui::repaint_windows},
        {"closing the progress window", ui::close_progress_dialog},
    };
    for (const auto& [call, make] : calls) {
        // Filled anew for each call, since the one before should have cleared them.
        fill_upper_halves();
        // Proves that the filling works and can be seen; without it the check after the call could
        // pass for nothing.
        ASSERT_TRUE(upper_halves_in_use());
        make();
        EXPECT_FALSE(upper_halves_in_use()) << "after " << call;
    }
#else
    GTEST_SKIP() << "Only x86-64 processors have the AVX registers.";
#endif
}

TEST_F(RealDesktop, TheTextEditorGetsTheLogAsOneArgument) {
    // Renamed when whole, so that the test never reads a copy half made.
    write_bytes("editor", "#!/bin/sh\ncp \"$1\" shown.tmp && mv shown.tmp shown.txt\n");
    std::filesystem::permissions("editor", std::filesystem::perms::owner_all);
    // A script in the working folder stands in for the editor and copies the file named by its
    // first argument.
    settings.TextEditor = "./editor";
    // Spaces, a semicolon, quotes and a command substitution in the path. If a shell read it, the
    // name would be split or the editor removed; the two checks at the end cover both.
    const std::string log = "my logs; $(rm editor) 'x'/kovaltlog1.txt";
    ASSERT_TRUE(create_folders(folder_of(log)));
    write_bytes(log, "report");
    desktop.show_log(log);
    // The editor is another process, so its result is awaited for up to 60 seconds. The stopwatch
    // lives as long as the loop.
    for (const Stopwatch watch; !file_exists("shown.txt") && watch.seconds() < 60;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(read_bytes("shown.txt"), "report");
    EXPECT_TRUE(file_exists("editor"));
}

TEST_F(RealDesktop, AViewerOpensBesideItsReportAndEachWhollyOnTheScreen) {
    write_bytes("report.txt", "Cliques\r\n");
    const QRect usable = QApplication::primaryScreen()->availableGeometry();
    const auto report_window = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Hidden windows may still be in the list, so the title alone is not enough.
            if (window->isVisible() && window->windowTitle() == "Output Log File") return window;
        }
        throw std::logic_error("no report");
    };
    // The viewer opens before its report, as a diagram drawn during a run does, or after it.
    for (const bool report_first : {false, true}) {
        QWidget viewer;
        // Three quarters of the screen each way leaves too little room for a report beside it, so
        // the viewer must give way for the two not to overlap.
        viewer.resize(usable.size() * 3 / 4);
        if (report_first) desktop.show_log("report.txt");
        desktop.show_beside_report(viewer);
        if (!report_first) desktop.show_log("report.txt");
        QWidget& report = *report_window();
        EXPECT_TRUE(usable.contains(report.frameGeometry())) << report_first;
        EXPECT_TRUE(usable.contains(viewer.frameGeometry())) << report_first;
        EXPECT_FALSE(report.frameGeometry().intersects(viewer.frameGeometry())) << report_first;
        // Closed so that the next turn finds its own report and not this one.
        report.close();
    }
}

TEST_F(RealDesktop, AFormRefusedAgainAndAgainLeavesOneReportWindow) {
    // Refused as a search with too many groups is: a box, the report as far as it got, and the form once more.
    struct Refused final : ui::Dialog {
        Refused() : Dialog("Refused") {}
        void run() override {
            logfile log("Refused");
            log.put(fmt::format("attempt {}", ++attempts));
            ErrorMessage("Too many groups.");
            // Makes the form come back after this run, so show() goes on until the form is
            // cancelled.
            ask_again();
            log.browse();
        }
        int attempts = 0;
    };
    const auto reports = [] {
        // Collects the text of each visible report window; closed ones are passed over.
        std::vector<std::string> texts;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowTitle() != "Output Log File") continue;
            texts.push_back(window->findChild<QPlainTextEdit*>()->toPlainText().toStdString());
        }
        return texts;
    };
    // A report from another command, which the repeated refusals must leave open.
    write_bytes("report.txt", "an earlier command\r\n");
    desktop.show_log("report.txt");
    Refused refused;
    // Boxes and forms take turns, so one action set beforehand would not do. This timer repeats
    // and goes on firing inside the nested event loops, answering whichever window is modal.
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->button(QMessageBox::Ok)->click();
        } else if (modal != nullptr && modal->windowTitle() == "Refused") {
            // OK twice, then Cancel.
            modal->findChild<QPushButton*>(refused.attempts < 2 ? "OKBtn" : "CancelBtn")->click();
        }
    });
    answering.start(10);
    EXPECT_FALSE(refused.show());
    ASSERT_EQ(refused.attempts, 2);
    const std::vector<std::string> left = reports();
    // One window for the earlier command and one for attempt 2, which has replaced that of attempt
    // 1.
    ASSERT_EQ(left.size(), 2U);
    for (const char* text : {"attempt 2", "an earlier command"}) {
        EXPECT_EQ(
            std::ranges::count_if(left, [text](const std::string& shown) { return shown.find(text) != shown.npos; }), 1)
            << text;
    }
}

TEST_F(RealDesktop, WindowsLargerThanTheScreenAreShrunkToIt) {
    const QRect usable = QApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(usable.size() * 2);
    // Puts the top left corner at the far corner of the screen, so the window has to be moved as
    // well as shrunk.
    window.move(usable.bottomRight());
    ui::bring_to_front(window);
    EXPECT_TRUE(usable.contains(window.frameGeometry()));

    // A dialog whose layout asks for more than the screen, as a long list of choices does.
    struct Tall final : QWidget {
        QSize sizeHint() const override { return {300, 5000}; }
        // The small minimum lets the layout shrink the widget, unlike the one in the next test.
        QSize minimumSizeHint() const override { return {50, 50}; }
    };
    QDialog dialog;
    (new QVBoxLayout(&dialog))->addWidget(new Tall);
    when_shown([usable](QWidget& shown) {
        EXPECT_LE(shown.frameGeometry().height(), usable.height());
        shown.close();
    });
    ui::show_modal(dialog);
}

TEST_F(RealDesktop, ADialogThatCannotShrinkToTheScreenScrolls) {
    const QRect usable = QApplication::primaryScreen()->availableGeometry();
    // Controls that need more than the screen, across and down, beside a button that must stay within reach.
    struct Rigid final : QWidget {
        explicit Rigid(QSize least) : least_(least) {}
        // Wanted size and minimum are the same, so the layout cannot make it smaller and something
        // has to scroll.
        QSize sizeHint() const override { return least_; }
        QSize minimumSizeHint() const override { return least_; }
        QSize least_;
    };
    // Each size exceeds the screen in one direction, by 300 pixels, so that scrolling down and
    // scrolling across are tested apart.
    for (const QSize least : {QSize(100, usable.height() + 300), QSize(usable.width() + 300, 100)}) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new Rigid(least));
        auto* ok = new QPushButton("OK");
        ok->setObjectName("OKBtn");
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        when_shown([usable](QWidget& shown) {
            EXPECT_TRUE(usable.contains(shown.frameGeometry()));
            auto* button = shown.findChild<QPushButton*>("OKBtn");
            ASSERT_NE(button, nullptr);
            button->click();
        });
        // True means that the click reached the dialog's accept(), so the button still worked.
        EXPECT_TRUE(ui::show_modal(dialog)) << least.width() << "x" << least.height();
    }
}

using LogViewer = CommandTest;

TEST_F(LogViewer, OpensWhenTheEditorIsNotThere) {
    write_bytes("report.txt", "one\r\ntwo\r\n");
    const Transcript t = play(
        [] {
            // Made inside the command, so that the real desktop chooses how to show the report
            // while the script's transcript records the window.
            ui::Desktop real;
            real.show_log("report.txt");
        },
        "");
    EXPECT_THAT(t.windows, ElementsAre("Output Log File"));
}

TEST_F(LogViewer, NeverLosesEditsUnasked) {
    write_bytes("report.txt", "one\r\ntwo\r\n");
    const auto show = [] { ui::show_text_file("report.txt"); };
    // In scripts a bar stands for a line break. Nothing was changed, so closing asks no question.
    EXPECT_EQ(play(show, "get Output\nclick Close").text, "[value] one|two\n");

    const std::string question = "File modified. Save changes?";
    // Four attempts to close edited text. Cancel keeps the window; Yes without a chosen file keeps
    // it too; a file in an absent folder gives the error and keeps it; the last one saves and
    // closes.
    const Transcript t = play(show, R"(
        set Output = new|text
        answer Cancel
        cancel
        # Yes, but no file is chosen
        click CloseButton
        choose absent/copy
        cancel
        choose copy
        cancel)");
    EXPECT_THAT(t.messages, ElementsAre(question, question, question, "Error saving log file.", question));
    // The extension is added to the chosen name, and lines are written with the same \r\n ends
    // that the report had.
    EXPECT_EQ(read_bytes("copy.txt"), "new\r\ntext");
}

}  // namespace
}  // namespace kovalt::test
