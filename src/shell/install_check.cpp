/*
 * Runs a two-step dialog in one window by swapping the text and the visible buttons. The first
 * step offers to set the default databases or skip. Both choices lead to handler_userAccount(),
 * whose single remaining button accepts the dialog, so the result does not tell an installation
 * from a skip.
 */
#include "install_check.h"
#include "ui_install_check.h"

#include <QDebug>

namespace {
const char *installMessage =
    "Initializing this program ...\n\nThermodynamic database files were not found on this computer.\n\n"
    "Either this is the first-time installation of this program or it has been moved from its pre-set "
    "location.\n\nInstall database ?";
const char *accountMessage =
    "It is not necessary to set up a user account to use this program. Setting up a user account will "
    "prevent unauthorized access.\n\nTo create a single-user account use the 'Create Account' button on "
    "the login page.\n\nOtherwise, proceed by selecting the 'Login' or  'Start' button.\n\nYou can move "
    "and resize any of the windows. The new location and size will be saved.";
} // namespace

install_check::install_check(QWidget *parent) : QDialog(parent), ui(new Ui::install_check), dbmgr(nullptr)
{
    ui->setupUi(this);
    // Without this, Enter could trigger a step that the user did not choose.
    ui->pushButton_setDB->setAutoDefault(false);
    ui->pushButton_setDB_skip->setAutoDefault(false);
    ui->pushButton_continue->setAutoDefault(false);
    // Skip takes the place of the Continue button. They can share it because each step shows only
    // one of them.
    ui->pushButton_setDB_skip->setGeometry(ui->pushButton_continue->geometry());
    ui->textEdit_installMsg->setReadOnly(true);
    ui->label_header->setText(QStringLiteral("Tovu.EQ Installer"));
    ui->label_header->setStyleSheet(QStringLiteral("font: bold; font-size: 20px;"));
    ui->label_version->setText(gl.version_simulator());
    ui->label_installerMsg->setText(QStringLiteral("Getting Started"));
    ui->label_installerMsg->setStyleSheet(QStringLiteral("font: bold; font-size: 16px;"));

    ui->pushButton_setDB->setVisible(true);
    ui->pushButton_setDB->setEnabled(true);
    ui->pushButton_setDB_skip->setVisible(true);
    ui->pushButton_setDB_skip->setEnabled(true);
    ui->pushButton_continue->setVisible(false);
    // The texts are read as Latin-1, so a character outside that set in the literals would be
    // shown wrongly.
    ui->textEdit_installMsg->setPlainText(QString::fromLatin1(installMessage));
}

install_check::~install_check() { delete ui; }

void install_check::handler_userAccount()
{
    ui->pushButton_continue->setEnabled(true);
    ui->pushButton_continue->setVisible(true);
    ui->pushButton_setDB->setEnabled(false);
    ui->pushButton_setDB->setVisible(false);
    ui->pushButton_setDB_skip->setEnabled(false);
    ui->pushButton_setDB_skip->setVisible(false);
    ui->textEdit_installMsg->setPlainText(QString::fromLatin1(accountMessage));
}

QString install_check::message() const { return ui->textEdit_installMsg->toPlainText(); }

void install_check::on_pushButton_setDB_clicked()
{
    // Types 0 to 3 are handled one after another, before the check for missing defaults below.
    for (int type = 0; type < 4; ++type)
        dbmgr.set_DBDefault_locations_extCall(type);
    qDebug() << "MW: DB default locations set.";
    // The account step must be set first, because it replaces the whole message. Called after the
    // notice about missing data, it would wipe that notice out.
    handler_userAccount();
    // A program built without the data installs nothing: say so above the account text.
    const QStringList missing = dbmgr.missing_defaults();
    // With nothing missing, the plain account text stays.
    if (!missing.isEmpty())
        ui->textEdit_installMsg->setPlainText(dbmanager::missing_defaults_message(missing) + QStringLiteral("\n\n")
                                              + QString::fromLatin1(accountMessage));
}

void install_check::on_pushButton_setDB_skip_clicked() { handler_userAccount(); }

void install_check::on_pushButton_continue_clicked() { accept(); }
