#pragma once

#include <QPageLayout>
#include <QSize>
#include <functional>
#include <optional>
#include <string_view>

class QPainter;

namespace kovalt {

/// Paints a whole picture in its own pixels, from (0, 0).
using Paint = std::function<void(QPainter&)>;

/// As a bitmap file with 8 bits for a pixel. Throws Error.
void save_bitmap(std::string_view path, QSize size, const Paint& paint);

/// On one page of the chosen printer, as large as fits, turned as the printer is set unless an orientation is given
/// for this page alone. Throws Error, and RefusedWrite as ui::print_on_printer does. True where the page went to a
/// file, which a box has then named.
bool print_picture(QSize size, const Paint& paint, std::optional<QPageLayout::Orientation> orientation = {});

}  // namespace kovalt
