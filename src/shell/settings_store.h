#pragma once

#include <optional>

#include "base/ini_file.h"
#include "base/settings.h"

namespace kovalt {

struct WindowGeometry {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const WindowGeometry&) const = default;
};

/// The part of the screen that windows may take, with the frame that the window manager draws around a window: a
/// window's Left and Top are its frame's corner, its Width and Height those of its inside.
struct ScreenSize {
    int width;
    int height;
    int left = 0;
    int top = 0;
    /// The frame's width on the left and right together, and its height above and below together.
    int frame_width = 0;
    int frame_height = 0;
};

/// A window whose frame runs off the right or the bottom of the screen fills its width or height from the edge, with
/// its frame; one that starts left of or above it starts at the edge.
WindowGeometry fit_on_screen(WindowGeometry window, ScreenSize screen);

/// Carries `settings` and the main window's place from one run to the next, in kovalt.ini. A save writes over the file
/// as it stands then: a value that another program has saved since this one read the file stays, unless this one has
/// changed it too, and what else the file holds is written back unchanged.
class SettingsStore {
public:
    /// From kovalt.ini; without one, from the registry of earlier versions, and the file is created. What is amiss is
    /// noted in the main window's memo. Returns the window's place, which is `current` as far as nothing is stored.
    WindowGeometry load(const WindowGeometry& current, ScreenSize screen);

    /// Throws rather than replace a file that could not be read.
    void SaveIniSettings(const WindowGeometry& window);

private:
    void keep(const WindowGeometry& window);

    /// The file as this program last read or wrote it, and what `settings` and the window's place were then: a value
    /// that differs from them now is this program's own change.
    std::optional<IniFile> read_;
    Settings kept_;
    WindowGeometry window_;
};

}  // namespace kovalt
