#include "ZoomSelector.h"

#include <QLineEdit>

#include <cmath>

ZoomSelector::ZoomSelector(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text is taken as it stands: no inline completion ("1" is not "12%"), and the list
    // keeps its thirteen entries.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    for (const char *item : {"Fit Width", "Fit Page", "12%", "25%", "33%", "50%", "66%", "75%", "100%",
                             "125%", "150%", "200%", "400%"})
        addItem(tr(item));

    connect(this, &QComboBox::currentTextChanged, this, &ZoomSelector::onCurrentTextChanged);
    connect(lineEdit(), &QLineEdit::editingFinished, this,
            [this] { onCurrentTextChanged(lineEdit()->text()); });
}

qreal ZoomSelector::factor_of(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const int percent = digits.toInt(&ok, 10);
    return ok ? percent / 100.0 : 1.0;
}

QString ZoomSelector::text_of(qreal factor)
{
    return QString::number(std::lround(factor * 100)) + QLatin1Char('%');
}

void ZoomSelector::setZoomFactor(qreal zoomFactor) { setCurrentText(text_of(zoomFactor)); }

void ZoomSelector::reset() { setCurrentIndex(resetIndex); }

void ZoomSelector::onCurrentTextChanged(const QString &text)
{
    if (text == QLatin1String("Fit Width")) {
        emit zoomModeChanged(QPdfView::ZoomMode::FitToWidth);
    } else if (text == QLatin1String("Fit Page")) {
        emit zoomModeChanged(QPdfView::ZoomMode::FitInView);
    } else {
        // Zero or less would leave the view without a page to show: such a text is ignored.
        const qreal factor = factor_of(text);
        if (factor <= 0)
            return;
        emit zoomModeChanged(QPdfView::ZoomMode::Custom);
        emit zoomFactorChanged(factor);
    }
}
