#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Corvane");
    QCoreApplication::setApplicationName("Tovu");
    QMainWindow window;
    window.setWindowTitle("Main Window");
    window.show();
    return app.exec();
}
