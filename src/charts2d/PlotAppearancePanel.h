#pragma once
// The "Appearance" tab of a chart panel: font sizes, minimum margins, auto-range padding and
// default range of one settings scope. Every edit is saved at once, then announced.

#include "PlotSettingsManager.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QSpinBox;

class PlotAppearancePanel : public QWidget
{
    Q_OBJECT

public:
    // An empty scope works in "common".
    explicit PlotAppearancePanel(const QString &scope, QWidget *parent = nullptr);

    // Shows the stored settings again without saving or emitting anything.
    void reload();

    const QString &settingsScope() const { return scope; }

signals:
    // After each edit has been saved.
    void settingsChanged();

private:
    void buildUi();
    void loadWidgetsFromSettings();
    void storeWidgetsToSettings();
    void persistAndNotify();
    QString effectiveScope() const;
    void enableMarginEditors(bool on);

    QString scope;
    PlotSettings settings;

    QSpinBox *titleFontSpin = nullptr;
    QSpinBox *subtitleFontSpin = nullptr;
    QSpinBox *axisLabelFontSpin = nullptr;
    QSpinBox *tickLabelFontSpin = nullptr;
    QSpinBox *legendFontSpin = nullptr;
    QCheckBox *automaticMarginsCheck = nullptr;
    QSpinBox *minimumLeftSpin = nullptr;
    QSpinBox *minimumRightSpin = nullptr;
    QSpinBox *minimumTopSpin = nullptr;
    QSpinBox *minimumBottomSpin = nullptr;
    QDoubleSpinBox *paddingSpin = nullptr;
    QDoubleSpinBox *defaultMinimumSpin = nullptr;
    QDoubleSpinBox *defaultMaximumSpin = nullptr;
};
