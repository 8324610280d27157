/*
 * Shows a bare Qt window and exits once it is exposed.
 */
#include <QMainWindow>

#include "exit_when_painted.h"

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    QMainWindow window;
    window.resize(730, 460);
    window.show();
    kovalt::bench::exit_when_painted(window);
}
