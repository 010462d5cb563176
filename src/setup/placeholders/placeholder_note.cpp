/*
 * Builds the placeholder content: a label, plus a Close button when the widget is a dialog.
 */
#include "placeholder_note.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace setup_placeholder {

QLabel *fill(QWidget *widget, const QString &title)
{
    // Installs the layout on the widget, which must not have one yet.
    auto *layout = new QVBoxLayout(widget);
    auto *label = new QLabel(title + QStringLiteral("\n\nnot available in this build"), widget);
    label->setObjectName(QStringLiteral("label_placeholder"));
    // Keeps the title from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // A dialog stand-in can only be dismissed.
    if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        // Close has the reject role, so pressing it emits rejected.
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttons);
    }
    widget->resize(420, 200);
    return label;
}

} // namespace setup_placeholder
