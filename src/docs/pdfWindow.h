#pragma once
// The guide viewer: a top-level window that shows one PDF document with a page selector, a
// zoom box, bookmarks, page thumbnails, a text search with its list of hits, and back and
// forward through the pages visited. Qt Pdf does the document work; this is the window
// around it.

#include "foundation/ui/screen_info.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QString>
#include <QUrl>

QT_BEGIN_NAMESPACE
namespace Ui {
class pdfWindow;
}
class QLineEdit;
class QPdfDocument;
class QPdfSearchModel;
QT_END_NAMESPACE

class SearchHitMarks;
class ZoomSelector;
class pdfPageSelector;
class pdfThumbnailModel;

class pdfWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit pdfWindow(QMainWindow *parent = nullptr);
    ~pdfWindow() override;

    // Names the stored settings ("pdfviewer" + id) and applies the geometry stored for it.
    void set_identifier(QString id);
    QString settings_group() const;

    // Row of the search hit last jumped to, or -1. Qt 6.4's view cannot mark hits, so the
    // window keeps the row itself and marks the hits with a layer of its own.
    int currentSearchResult() const { return searchRow; }

    // Where no geometry is stored, an opened document shows at this size: its first page
    // whole in width at the view's zoom, within the available screen.
    QSize readable_size() const;

public slots:
    void open(const QUrl &docLocation);
    void pageSelected(int page);
    void bookmarkSelected(const QModelIndex &index);
    void searchResultSelected(const QModelIndex &current, const QModelIndex &previous);
    void settings_read();
    void settings_write();

    void on_actionQuit_triggered();
    void on_actionZoom_In_triggered();
    void on_actionZoom_Out_triggered();
    void on_actionPrevious_Page_triggered();
    void on_actionNext_Page_triggered();
    void on_thumbnailsView_activated(const QModelIndex &index);
    void on_actionContinuous_triggered();
    void on_actionBack_triggered();
    void on_actionForward_triggered();
    void on_actionFindNext_triggered();
    void on_actionFindPrevious_triggered();
    void on_actionClose_triggered();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void set_icons();
    // Jumps to page at the top-left corner, keeping the navigator's zoom; pages outside the
    // document are ignored.
    void go_to_page(int page);

    QString identifier;
    Ui::pdfWindow *ui;
    screen_info screen;
    ZoomSelector *zoomSelector;
    pdfPageSelector *pageSelector;
    QPdfSearchModel *searchModel;
    QLineEdit *findField;
    QPdfDocument *document;
    pdfThumbnailModel *thumbnails;
    SearchHitMarks *hitMarks = nullptr;
    int searchRow = -1;
    // The last settings_read found a stored geometry.
    bool geometryRestored = false;
};
