/*
 * Searches all descendants of a root widget and fixes the height of the input controls among them,
 * leaving labels and plain containers alone.
 */
#include "GraphPlotUI.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

void GraphPlotUI::normalizeControls(QWidget *root, int height)
{
    if (!root)
        return;
    for (QWidget *w : root->findChildren<QWidget *>())
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->setFixedHeight(height);
}
