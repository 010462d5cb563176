#pragma once
// The appearance and export preferences of one chart kind, kept per scope under "plots/<scope>"
// in the settings store, and the one uniform control height of the plot panels.

#include <QString>

class QWidget;

// What a chart scope stores; the defaults are what a load gives when nothing is stored.
struct PlotSettings {
    int titlePointSize = 16;      // 6..72 when read
    int subtitlePointSize = 11;   // 6..72 when read
    int axisLabelPointSize = 14;  // 6..72 when read
    int tickLabelPointSize = 11;  // 6..72 when read
    int legendPointSize = 11;     // 6..72 when read
    bool automaticMargins = true;
    int minimumLeftMargin = 40;   // pixels, not clamped
    int minimumRightMargin = 20;
    int minimumTopMargin = 20;
    int minimumBottomMargin = 40;
    int rangeMode = 0;            // 0 automatic; 1 and 2 are carried through
    double paddingFraction = 0.05; // 0..1 when read
    double defaultMinimum = 0.0;
    double defaultMaximum = 1.0;
    bool showGrid = true;
    bool showLegend = true;
    int defaultFormat = 0;        // 0 PNG, 1 JPG, 2 PDF
    double rasterScale = 2.0;     // 0.5..8 when read
    bool transparentPng = true;
};

// Reads, writes and removes one scope; keeps no settings object open between calls.
class PlotSettingsManager
{
public:
    explicit PlotSettingsManager(const QString &scope);
    ~PlotSettingsManager();

    const QString &scope() const { return scopeName; }
    // The stored record with defaults for missing keys and the read limits applied.
    PlotSettings load() const;
    // Writes every field as given and flushes the store.
    void save(const PlotSettings &settings) const;
    // Removes the whole scope group, keys of other owners included, and flushes the store.
    void clear() const;

private:
    QString group() const;

    QString scopeName;
};

class PlotUiMetrics
{
public:
    static constexpr int standardControlHeight = 24;
    // Gives every button, combo box, line edit and spin box under root this minimum height.
    static void applyStandardControlHeights(QWidget *root);
};
