/*
 * Holds the start-up steps around the main window: log output, the agreement, the style sheet and
 * the core's message boxes. Each step stands alone and reports failure by its return value where
 * it can fail; the caller decides whether to go on. User questions go through dialog_gates, so
 * replaced gates answer them too.
 */
#include "shell_startup.h"

#include "dbtools/db_prompt_box.h"
#include "thermodb/dbreader.h"
#include "eula_handler.h"
#include "foundation/ui/dialog_gates.h"

#include <QApplication>
#include <QDebug>
#include <QFile>

#include <cstdio>

namespace shell_startup {

void message_handler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    const QByteArray line = text.toUtf8();
    // Written by length and not as a format string, so percent signs in a message come out
    // unchanged.
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed after each line, so the messages before a crash are not lost in the buffer.
    std::fflush(stdout);
}

bool agreement_gate(int code)
{
    eula_handler dialog(nullptr);
    // An agreement already settled for this code ends the step with no dialog shown.
    if (dialog.check_status(code))
        return true;
    dialog.set_newCode(code);
    if (dialog_gates::current().run_dialog(&dialog) == QDialog::Accepted)
        return true;
    dialog_gates::current().choose(QStringLiteral("Tovu Terminating"), {QStringLiteral("OK")});
    return false;
}

bool apply_style_sheet(QApplication &app, const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << "MAIN: could not locate stylesheet file [ " << path << " ]";
        return false;
    }
    // Read as Latin-1, one character per byte, so the sheet should keep to that character set.
    app.setStyleSheet(QString::fromLatin1(file.readAll()));
    return true;
}

namespace {

// The loader's version notice: a plain box with the text and OK.
class version_notice_box : public db_version_notice
{
public:
    void show_notice(const QString &text) override
    {
        dialog_gates::current().choose(text, {QStringLiteral("OK")});
    }
};

} // namespace

void install_core_prompts()
{
    // Static because the loader is given its address, which has to outlive this call.
    static version_notice_box notice;
    dbreader::set_version_notice(&notice);
    db_prompt_box::install_default();
}

} // namespace shell_startup
