// Tovu: start-up in a fixed order, then the event loop until the program quits.

#include "shell/mainwindow.h"
#include "shell/shell_startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Settings take their scope from these names: set them before anything reads a setting.
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setOrganizationDomain(shell_startup::organisation_domain);
    QCoreApplication::setApplicationName("Tovu");
    qInstallMessageHandler(shell_startup::message_handler);
    shell_startup::install_core_prompts();

    if (!shell_startup::agreement_gate())
        return 0;

    MainWindow window;
    shell_startup::apply_style_sheet(app);
    window.setWindowTitle("Main Window");
    window.show();
    window.firstInstall_patch();
    return app.exec();
}
