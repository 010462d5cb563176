#pragma once
// Cell editor and display of concentrations: a line edit with a scientific-notation
// validator, and numbers shown plain between 0.001 and 10000, in exponent form outside.

#include <QStyledItemDelegate>

class ScientificDoubleDelegate : public QStyledItemDelegate
{
public:
    explicit ScientificDoubleDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}
    ~ScientificDoubleDelegate() override = default;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // Stores the typed number; text that is no number (a decimal comma) stores nothing.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    int decimals = 10;       // significant digits of plain display and of the editor
    int expDecimals = 4;     // digits after the point in exponent display
    double bottom = -1e300;  // validator range
    double top = 1e300;
};
