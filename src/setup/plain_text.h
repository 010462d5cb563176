#pragma once
// Appends a line to a text box as plain text: names from databases and project files must
// never be read as markup.

#include <QColor>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace plain_text {

// One new line at the end; in the given colour when it is valid.
inline void append_line(QTextEdit *box, const QString &line, const QColor &color = QColor())
{
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    if (!box->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    if (color.isValid())
        format.setForeground(color);
    cursor.insertText(line, format);
}

} // namespace plain_text
