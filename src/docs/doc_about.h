#pragma once
// The about window: the first two HTML documents of the resource folder ":/aboutTovu" (the
// about text, then the licence), one in each pane. Links open in the default browser.

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class doc_about;
}
QT_END_NAMESPACE

class doc_about : public QWidget
{
    Q_OBJECT

public:
    explicit doc_about(QWidget *parent = nullptr);
    ~doc_about() override;

    // The folder the panes are filled from; ":/aboutTovu" unless a test points elsewhere.
    QString documentFolder = QStringLiteral(":/aboutTovu");

    // Fills the panes; the opener calls it once, before showing the window.
    void setup_about();

public slots:
    void settings_read();
    void settings_write();
    void on_pushButton_close_clicked();

signals:
    // The user closed the window with its Close button.
    void signal_docAbout_close();

private:
    Ui::doc_about *ui;
};
