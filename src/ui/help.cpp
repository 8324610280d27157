/*
 * Finds the help file named in the settings and hands it to the desktop, with the topic as the
 * fragment of a web page.
 */
#include "ui/help.h"

#include <QUrl>

#include "base/settings.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/user.h"
#include "ui/qt_text.h"

namespace kovalt::ui {

void show_help(int topic) {
    const std::string file = absolute_path(resolve_path(settings.HelpFile));
    if (!file_exists(file)) throw Error("Help file " + settings.HelpFile + " not found.");
    QUrl page = QUrl::fromLocalFile(to_qt(file));
    page.setFragment(QString::number(topic));
    // Matches .htm and .html in either case; other files are passed as a plain path, without the
    // topic.
    const bool is_page = LowerCaseStr(extension_of(file)).starts_with(".htm");
    open_with_desktop(is_page ? page.toEncoded().toStdString() : file,
                      [file] { ErrorMessage("Unable to open " + file); });
}

}  // namespace kovalt::ui
