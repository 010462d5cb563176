#pragma once
// The surface plot panel of a plots-window dock: the driver on the left of a splitter and four
// tabs of controls on the right. Every control change goes into a copy of the driver's frame or
// style, which is handed back; the driver's change signals bring the controls in line again.
// The panel restores the stored surface preferences when built, closes the plane view whenever
// it is hidden, closed or destroyed, and keeps an unfocused control from taking wheel turns.

#include "charts2d/PlotSettingsManager.h"

#include <QWidget>

class GraphSurfaceDriver;
class Ui_GraphSurfacePanel;

class GraphSurfacePanel : public QWidget
{
    Q_OBJECT

public:
    explicit GraphSurfacePanel(QWidget *parent = nullptr);
    ~GraphSurfacePanel() override;
    GraphSurfacePanel(const GraphSurfacePanel &) = delete;
    GraphSurfacePanel &operator=(const GraphSurfacePanel &) = delete;

    // The panel's plot; the plots window hands it frame, style and data.
    GraphSurfaceDriver *driver() const { return surfaceDriver; }
    Ui_GraphSurfacePanel *form() const { return ui; }

    void loadPersistentSettings();
    void connectControls();
    void refreshDataControls();
    void refreshFrameControls();
    void refreshStyleControls();
    void refreshOverlayControls();
    void refreshAllControls();
    void updateRangeControlState();

    void applyFrameControls();
    void applyStyleControls();
    void applyOverlayControls();
    void applySelectedField();
    void applyCameraPreset();
    void applyViewControls();
    void applySlicePlaneControls();
    void updateSlicePositionFromSlider(int value);
    void updateSliceSliderFromPosition();
    // The position range follows the chosen slice axis; with reset a position outside it moves
    // to the middle, else it is clamped.
    void updateSlicePositionRange(bool reset);
    void exportPlot();
    void saveFramePreferences();
    void saveStylePreferences();

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signal_close_panel();

public slots:
    void closePanel();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Ui_GraphSurfacePanel *ui = nullptr;
    GraphSurfaceDriver *surfaceDriver = nullptr;
    bool updating = false;
    PlotSettingsManager settingsManager{QStringLiteral("surface")};
    PlotSettings cachedSettings;
};
