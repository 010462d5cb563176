#pragma once
// The guide viewer's zoom box: an editable list of fit modes and percentages. Every change of
// its text (a choice, each keystroke, a text set by setZoomFactor) is applied at once; a
// percentage of zero or less is ignored.

#include <QComboBox>
#include <QPdfView>

class ZoomSelector : public QComboBox
{
    Q_OBJECT

public:
    explicit ZoomSelector(QWidget *parent = nullptr);

    // Index of "100%", the reset position.
    static constexpr int resetIndex = 8;

    // The factor a percentage text stands for: its whole number / 100 with every "%" removed,
    // 1.0 when the rest is no whole number ("12.5%", "abc").
    static qreal factor_of(const QString &text);
    // The text setZoomFactor shows: the factor in whole percent, halves away from zero.
    static QString text_of(qreal factor);

public slots:
    void setZoomFactor(qreal zoomFactor);
    void reset();
    void onCurrentTextChanged(const QString &text);

signals:
    void zoomModeChanged(QPdfView::ZoomMode zoomMode);
    void zoomFactorChanged(qreal zoomFactor);
};
