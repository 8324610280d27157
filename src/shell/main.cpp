#include <QApplication>

#include "shell/application.h"

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    kovalt::Application application;
    application.handleparameters({argv + 1, argv + argc});
    return application.exec();
}
