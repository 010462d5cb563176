/*
 * Values travel from model to line edit and back as text in the C locale, with a point as decimal
 * sign; display text is formatted separately and never read back.
 */
#include "ScientificDoubleDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>

#include <cmath>

QWidget *ScientificDoubleDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    auto *validator = new QDoubleValidator(bottom, top, decimals, editor);
    validator->setNotation(QDoubleValidator::ScientificNotation);
    validator->setLocale(QLocale::c());
    editor->setValidator(validator);
    return editor;
}

void ScientificDoubleDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const double v = index.data(Qt::EditRole).toDouble();
    line->setText(QString::number(v, 'g', decimals));
}

void ScientificDoubleDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                            const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    bool ok = false;
    const double v = line->text().toDouble(&ok);
    if (ok)
        model->setData(index, v, Qt::EditRole);
}

QString ScientificDoubleDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const double v = value.toDouble();
    // Zero lies below the plain range and would otherwise read 0.0000e+00.
    if (v == 0.0)
        return QStringLiteral("0");
    const double a = std::fabs(v);
    // With the default digits 250 shows as 250, 12345 as 1.2345e+04 and -0.0005 as -5.0000e-04.
    if (a >= 0.001 && a < 10000.0)
        return QString::number(v, 'g', decimals);
    return QString::number(v, 'e', expDecimals);
}
