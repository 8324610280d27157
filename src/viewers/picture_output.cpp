/*
 * Runs a Paint callback in the picture's own pixels, either over an image in memory that is then
 * encoded and written to a file, or over a printer page scaled to fit.
 */
#include "viewers/picture_output.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <algorithm>

#include "platform/error.h"
#include "platform/file.h"
#include "ui/printer.h"

namespace kovalt {

void save_bitmap(std::string_view path, QSize size, const Paint& paint) {
    // The pixels start uninitialised, so paint has to cover them all. A null image skips painting
    // and makes save fail below.
    QImage image(size, QImage::Format_RGB32);
    if (!image.isNull()) {
        QPainter painter(&image);
        paint(painter);
    }
    image.convertTo(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    QBuffer bitmap;
    if (!image.save(&bitmap, "BMP")) throw Error("The picture is too large to be saved.");
    write_file(path, std::string_view(bitmap.data().constData(), bitmap.data().size()));
}

bool print_picture(QSize size, const Paint& paint, std::optional<QPageLayout::Orientation> orientation) {
    return ui::print_on_printer([&](QPrinter& printer) {
        const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
        // Runs after the painter is gone, also on a throw, so an orientation given for this page
        // does not stay on the printer.
        const auto restore = qScopeGuard([&] { printer.setPageOrientation(chosen); });
        if (orientation) printer.setPageOrientation(*orientation);
        QPainter painter;
        if (!painter.begin(&printer)) throw Error("The printer cannot be reached.");
        const QRectF page = QRectF(painter.viewport()).adjusted(10, 20, -10, -20);
        // A viewport of 800 by 1100 leaves 780 by 1060, so a picture of 390 by 400 is scaled by
        // min(2, 2.65) = 2.
        const double scale = std::min(page.width() / size.width(), page.height() / size.height());
        painter.translate(page.topLeft());
        painter.scale(scale, scale);
        paint(painter);
        if (!painter.end()) throw Error("The printer cannot be reached.");
    });
}

}  // namespace kovalt
