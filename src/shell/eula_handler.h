#pragma once
// The end-user agreement: shows the newest agreement text and records its acceptance.

#include <QDialog>

namespace Ui {
class eula_handler;
}

class eula_handler : public QDialog
{
    Q_OBJECT

public:
    explicit eula_handler(QWidget *parent = nullptr);
    ~eula_handler() override;

    // True when the stored "EULA"/"EULACODE" is at least code.
    bool check_status(int code) const;
    // Keeps the code to store on Accept and loads the last agreement text of ":/EULA".
    void set_newCode(int code);
    // The agreement text as shown.
    QString shownText() const;

private slots:
    void on_pushButton_accept_clicked();
    void on_pushButton_cancel_clicked();

private:
    Ui::eula_handler *ui;
    int newCode = 0;
};
