/*
 * Creates QApplication first, as widgets need it, and passes on the arguments without the program
 * name.
 */
#include <QApplication>

#include "shell/application.h"
#include "ui/desktop.h"

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    kovalt::ui::Desktop desktop;
    kovalt::Application application;
    return application.exec({argv + 1, argv + argc});
}
