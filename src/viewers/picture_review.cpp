/*
 * Loads a picture file and shows it in a modal dialog that can print it. The file is decoded
 * before any window exists, so one that cannot be decoded ends the call with nothing shown. The
 * dialog keeps the decoded image beside the pixmap on screen, and printing draws from that image,
 * so neither scrolling nor the window's size affects the page.
 */
#include "viewers/picture_review.h"

#include <QtWidgets>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "ui/buttons.h"
#include "ui/desktop.h"
#include "ui/printer.h"
#include "ui/widgets.h"
#include "viewers/picture_output.h"

namespace kovalt {
namespace {

/// The picture in a box that scrolls it and follows the window's size, over OK and Print.
class TReviewCluster final : public QDialog {
public:
    explicit TReviewCluster(QImage picture)
        : picture_(std::move(picture)), ScrollBox1(new QScrollArea), Image1(new QLabel) {
        setObjectName("TReviewCluster");
        setWindowTitle("Review Cluster Diagram");
        Image1->setObjectName("Image1");
        Image1->setPixmap(QPixmap::fromImage(picture_));
        ScrollBox1->setObjectName("ScrollBox1");
        ScrollBox1->setWidget(Image1);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(BitBtn1.widgets().field);
        buttons->addStretch();
        buttons->addWidget(PrintBtn.widgets().field);
        buttons->addStretch();
        auto* page = new QVBoxLayout(this);
        page->addWidget(ScrollBox1);
        page->addLayout(buttons);

        ui::field<QPushButton>(BitBtn1).setDefault(true);
        BitBtn1.on_click([this] { accept(); });
        PrintBtn.on_click([this] { print(); });
        // Cut to the screen first and raised to the minimum last, so the minimum wins: a picture
        // of 100 by 50 asks for 140 by 130 and gets 300 by 200.
        const QSize room = picture_.size() + QSize(40, 80);
        resize(room.boundedTo(screen()->availableSize()).expandedTo(QSize(300, 200)));
    }

private:
    // Nothing derived from std::exception leaves this click handler. On a throw, waiting is
    // destroyed before the message appears. No orientation is passed, so the printer's own setting
    // holds.
    void print() {
        try {
            const Waiting waiting("Preparing to background print picture ...", Gauge::hidden);
            print_picture(picture_.size(), [this](QPainter& painter) { painter.drawImage(0, 0, picture_); });
        } catch (const RefusedWrite& refused) {
            ErrorMessage(refused.what());
        } catch (const ui::NoPrinter& none) {
            ErrorMessage(none.what());
        } catch (const std::exception&) {
            ErrorMessage("ERROR: Printing error.");
        }
    }

    QImage picture_;
    QScrollArea* ScrollBox1;
    QLabel* Image1;
    ui::Button BitBtn1{"BitBtn1", "&OK"};
    ui::Button PrintBtn{"PrintBtn", "Print"};
};

}  // namespace

bool ShowDendrogramPicture(std::string_view path) {
    QImage picture;
    try {
        const std::string bytes = read_file(path);
        if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) {
            return false;
        }
    } catch (const FileError&) {
        return false;
    }
    TReviewCluster window(std::move(picture));
    ui::show_modal(window);
    return true;
}

}  // namespace kovalt
