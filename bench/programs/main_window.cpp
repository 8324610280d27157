/*
 * Starts the whole application and ends the process once its main form is on screen.
 */
#include "exit_when_painted.h"
#include "shell/application.h"
#include "shell/main_form.h"
#include "ui/desktop.h"

int main(int argc, char** argv) {
    const QApplication qt(argc, argv);
    kovalt::ui::Desktop desktop;
    kovalt::Application application;
    kovalt::bench::exit_when_painted(application.main_form());
}
