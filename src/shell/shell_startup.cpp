#include "shell_startup.h"

#include "eula_handler.h"
#include "shell_gates.h"

#include <QApplication>
#include <QDebug>
#include <QFile>

#include <cstdio>

namespace shell_startup {

void message_handler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    const QByteArray line = text.toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool agreement_gate(int code)
{
    eula_handler dialog(nullptr);
    if (dialog.check_status(code))
        return true;
    dialog.set_newCode(code);
    if (shell_gates::current().run_dialog(&dialog) == QDialog::Accepted)
        return true;
    shell_gates::current().notice_terminating();
    return false;
}

bool apply_style_sheet(QApplication &app, const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "MAIN: could not locate stylesheet file [ " << path << " ]";
        return false;
    }
    app.setStyleSheet(QString::fromLatin1(file.readAll()));
    return true;
}

} // namespace shell_startup
