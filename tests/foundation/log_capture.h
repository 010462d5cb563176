/*
 * Swaps in a Qt message handler for the object's lifetime, storing the text of messages of any
 * severity in lines instead of passing them on.
 */
#pragma once
// Collects the debug lines written while it lives, so tests can check them.

#include <QList>
#include <QString>
#include <QtGlobal>

class LogCapture
{
public:
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handler); active() = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        active() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QList<QString> lines;

private:
    // Qt takes a plain function pointer, so the static handler finds its object through this one
    // shared pointer.
    static LogCapture *&active()
    {
        static LogCapture *current = nullptr;
        return current;
    }
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        if (active())
            active()->lines.append(msg);
    }
    QtMessageHandler previous;
};
