#pragma once

#include <QSize>
#include <string>
#include <string_view>

#include "viewers/picture_output.h"

namespace kovalt {

// Pictures as enhanced metafiles: what a painter draws becomes the format's records, with pens, brushes and fonts
// as objects, coordinates in the picture's own pixels (at 96 dots per inch) and text as characters, so that a word
// processor can scale the picture and edit its texts. Shapes keep Qt's geometry rounded to whole pixels; curves and
// paths become polygons; images become device-independent bitmaps laid on white. The format knows no transparency,
// blending or gradients: a colour is drawn opaque, and a gradient or texture fills with its average colour.

/// The whole metafile, ready for a file or the clipboard. Throws Error for an empty or oversized picture.
std::string metafile_bytes(QSize size, const Paint& paint);

/// Replaces the file as a whole or not at all. Throws Error.
void save_metafile(std::string_view path, QSize size, const Paint& paint);

}  // namespace kovalt
