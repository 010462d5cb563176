#pragma once
// The redox quick guide: the first HTML document of the resource folder ":/quickguides", shown
// from the element browser of the speciation set-up. Links open in the default browser.

#include "foundation/ui/screen_info.h"

#include <QDialog>
#include <QString>

QT_BEGIN_NAMESPACE
namespace Ui {
class doc_redoxQG;
}
QT_END_NAMESPACE

class doc_redoxQG : public QDialog
{
    Q_OBJECT

public:
    explicit doc_redoxQG(QWidget *parent = nullptr);
    ~doc_redoxQG() override;

    // The folder the pane is filled from; ":/quickguides" unless a test points elsewhere.
    QString documentFolder = QStringLiteral(":/quickguides");

    // Fills the pane; the opener calls it once, before showing the dialog.
    void setup_about();

public slots:
    void settings_read();
    void settings_write();
    void on_pushButton_close_clicked();

private:
    Ui::doc_redoxQG *ui;
    screen_info screen;
};
