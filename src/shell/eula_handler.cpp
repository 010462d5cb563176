/*
 * Shows the agreement text and stores a number when the user accepts it. A caller can test a
 * required code with check_status(), and set_newCode() must come before the dialog is accepted,
 * because that number is what Accept stores.
 */
#include "eula_handler.h"
#include "ui_eula_handler.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>

eula_handler::eula_handler(QWidget *parent) : QDialog(parent), ui(new Ui::eula_handler)
{
    ui->setupUi(this);
}

eula_handler::~eula_handler() { delete ui; }

bool eula_handler::check_status(int code) const
{
    QSettings settings;
    settings.beginGroup("EULA");
    // A stored text that is not a number reads as 0.
    const int stored = settings.value("EULACODE").toInt();
    settings.endGroup();
    // A missing key also reads as 0. With 2 stored, code 2 passes and code 3 does not.
    return stored >= code;
}

void eula_handler::set_newCode(int code)
{
    newCode = code;
    // The last name in text order is taken as the newest, so "10" would sort before "9".
    const QStringList entries = QDir(QStringLiteral(":/EULA")).entryList({QStringLiteral("*.*")}, QDir::Files,
                                                                        QDir::Name | QDir::IgnoreCase);
    // Without entries the code is still kept, but the text stays as it was.
    if (entries.isEmpty())
        return;
    qDebug() << "EH: qrc last item" << entries.last();
    const QString path = QStringLiteral(":/EULA/") + entries.last();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        ui->textBrowser_eula->setHtml(QString::fromUtf8(file.readAll()));
    else
        ui->textBrowser_eula->setHtml(QStringLiteral("<br><b>document ") + path + QStringLiteral(" not found</b>"));
}

QString eula_handler::shownText() const { return ui->textBrowser_eula->toPlainText(); }

void eula_handler::on_pushButton_accept_clicked()
{
    QSettings settings;
    settings.beginGroup("EULA");
    settings.setValue("EULACODE", newCode);
    settings.endGroup();
    accept();
}

// Leaves the stored code unchanged.
void eula_handler::on_pushButton_cancel_clicked() { close(); }
