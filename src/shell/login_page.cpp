/*
 * Builds a start page in code, without a form: titles, logo, version, a note that login is
 * disabled, and two buttons. Start asks for no entry and reports the login as verified at once,
 * while Quit passes the request to the current shell_gates object.
 */
#include "login_page.h"

#include "global.h"
#include "shell_gates.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

login_page::login_page(QWidget *parent) : QWidget(parent)
{
    global gl;
    // Giving the layout and widgets this page as parent makes Qt delete them with it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 40, 60, 40);

    auto *title = new QLabel(QStringLiteral("Tovu.EQ"), this);
    title->setObjectName(QStringLiteral("label_tovu"));
    title->setStyleSheet(QStringLiteral("font: regular; font-size: 32px; color: #690900;"));
    auto *caption = new QLabel(QStringLiteral("Equilibrium Speciation\nWater-Rock Interaction\nSimulator"), this);
    caption->setStyleSheet(QStringLiteral("font: regular; font-size: 16px;"));
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("label_logo"));
    logo->setPixmap(QPixmap(QStringLiteral(":/collection/logo-corvane.png")));
    logo->setFixedSize(120, 120);
    // The image is stretched to the fixed 120 by 120 square, whatever its own proportions.
    logo->setScaledContents(true);
    auto *maker = new QLabel(QStringLiteral("Corvane"), this);
    maker->setStyleSheet(QStringLiteral("font: regular; font-size: 24px; color: #690900;"));
    auto *version = new QLabel(QStringLiteral("version ") + gl.version_simulator(), this);
    version->setObjectName(QStringLiteral("label_version"));
    version->setStyleSheet(QStringLiteral("font: regular; font-size: 16px;"));
    auto *note = new QLabel(QStringLiteral("LOGIN DISABLED"), this);
    note->setObjectName(QStringLiteral("label_loginDisabled"));

    pushButton_Login = new QPushButton(QStringLiteral("Start"), this);
    pushButton_Login->setObjectName(QStringLiteral("pushButton_Login"));
    pushButton_Login->setMinimumHeight(28);
    pushButton_Quit = new QPushButton(QStringLiteral("Quit"), this);
    pushButton_Quit->setObjectName(QStringLiteral("pushButton_Quit"));
    pushButton_Quit->setMinimumHeight(28);

    layout->addWidget(title);
    layout->addWidget(caption);
    layout->addSpacing(20);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(maker, 0, Qt::AlignHCenter);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    // This stretch and the one at the end share the spare height equally, which keeps the note and
    // buttons between them as the window grows.
    layout->addStretch(1);
    layout->addWidget(note, 0, Qt::AlignHCenter);
    layout->addWidget(pushButton_Login, 0, Qt::AlignHCenter);
    layout->addWidget(pushButton_Quit, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // Connects by object name, so the buttons must already exist and be named. Changing
    // "pushButton_Quit" alone would leave that button without effect.
    QMetaObject::connectSlotsByName(this);
}

// The constructor has already completed the page, so a repeated call changes nothing.
void login_page::setup() {}

void login_page::on_pushButton_Login_clicked() { emit signal_login_verified(); }

void login_page::on_pushButton_Quit_clicked() { shell_gates::current().quit(); }
