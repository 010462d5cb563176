#include "placeholder_page.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace placeholder {

void fill(QWidget *widget, const QString &title)
{
    auto *layout = new QVBoxLayout(widget);
    auto *label = new QLabel(title + QStringLiteral("\n\nnot available in this build"), widget);
    label->setObjectName(QStringLiteral("label_placeholder"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace placeholder
