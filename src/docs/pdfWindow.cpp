/*
 * Builds and runs the viewer window around one QPdfDocument, which the view, the page selector and
 * the bookmark, thumbnail and search models share, so a single load() in open() serves them
 * together. Jumps between pages go through the view's QPdfPageNavigator, whose history drives Back
 * and Forward and whose page changes are passed to the page selector. A search follows the typed
 * text; choosing a row in the hit list, by hand or by the find actions, makes the jump and moves
 * the mark. Geometry is stored per identifier, so set_identifier() belongs before open(), which
 * sizes the window only when none was restored.
 */
#include "pdfWindow.h"
#include "ui_pdfWindow.h"

#include "SearchHitMarks.h"
#include "SearchResultDelegate.h"
#include "ZoomSelector.h"
#include "foundation/ui/dialog_gates.h"
#include "pdfPageSelector.h"
#include "pdfThumbnailModel.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QtMath>

namespace {
constexpr qreal zoomMultiplier = 1.4142135623730951; // one Zoom In step: √2

// Gives the end of the sentence that open() shows after the path and a colon. None, Unknown and
// values not listed leave the switch for the general text.
QString load_error_text(QPdfDocument::Error error)
{
    switch (error) {
    case QPdfDocument::Error::FileNotFound: return pdfWindow::tr("the file was not found");
    case QPdfDocument::Error::InvalidFileFormat: return pdfWindow::tr("it is not a PDF document");
    case QPdfDocument::Error::IncorrectPassword: return pdfWindow::tr("it needs a password");
    case QPdfDocument::Error::UnsupportedSecurityScheme: return pdfWindow::tr("its protection is not supported");
    case QPdfDocument::Error::DataNotYetAvailable: return pdfWindow::tr("its data is not available");
    case QPdfDocument::Error::None:
    case QPdfDocument::Error::Unknown: break;
    }
    return pdfWindow::tr("an unknown error occurred");
}
} // namespace

pdfWindow::pdfWindow(QMainWindow *parent)
    : QMainWindow(parent), ui(new Ui::pdfWindow), zoomSelector(new ZoomSelector(this)),
      pageSelector(new pdfPageSelector(this)), searchModel(new QPdfSearchModel(this)),
      findField(new QLineEdit(this)), document(new QPdfDocument(this)), thumbnails(new pdfThumbnailModel(this))
{
    // The on_..._triggered and on_..._activated slots have no connect() of their own: setupUi()
    // joins them to the form's objects by name, so renaming an action in the form or a slot here
    // breaks the link.
    ui->setupUi(this);
    set_icons();

    zoomSelector->setMaximumWidth(150);
    ui->mainToolBar->insertWidget(ui->actionZoom_In, zoomSelector);

    ui->mainToolBar->insertWidget(ui->actionForward, pageSelector);
    // A page chosen in the selector goes through pageSelected() to the navigator, whose
    // currentPageChanged comes back to the selector below. The navigator signals only a page that
    // differs, which ends the round.
    connect(pageSelector, &pdfPageSelector::currentPageChanged, this, &pdfWindow::pageSelected);
    pageSelector->setDocument(document);

    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    connect(nav, &QPdfPageNavigator::currentPageChanged, pageSelector, &pdfPageSelector::setCurrentPage);
    connect(nav, &QPdfPageNavigator::backAvailableChanged, ui->actionBack, &QAction::setEnabled);
    connect(nav, &QPdfPageNavigator::forwardAvailableChanged, ui->actionForward, &QAction::setEnabled);

    connect(zoomSelector, &ZoomSelector::zoomModeChanged, ui->pdfView, &QPdfView::setZoomMode);
    connect(zoomSelector, &ZoomSelector::zoomFactorChanged, ui->pdfView, &QPdfView::setZoomFactor);
    // Comes after the two connections, so that a zoom announced by the reset also reaches the
    // view.
    zoomSelector->reset();
    zoomSelector->setMinimumWidth(100);

    auto *bookmarks = new QPdfBookmarkModel(this);
    bookmarks->setDocument(document);
    ui->bookmarkView->setModel(bookmarks);
    connect(ui->bookmarkView, &QAbstractItemView::activated, this, &pdfWindow::bookmarkSelected);

    thumbnails->setDocument(document);
    ui->thumbnailsView->setModel(thumbnails);

    // Qt 6.4's view has no search model of its own: the hits are marked by a layer over it.
    searchModel->setDocument(document);
    hitMarks = new SearchHitMarks(ui->pdfView, searchModel);

    ui->searchToolBar->insertWidget(ui->actionFindPrevious, findField);
    auto *findShortcut = new QShortcut(QKeySequence::Find, this);
    findShortcut->setContext(Qt::WindowShortcut);
    connect(findShortcut, &QShortcut::activated, this, [this] { findField->setFocus(Qt::ShortcutFocusReason); });
    findField->setObjectName(QStringLiteral("lineEdit_find"));
    findField->setPlaceholderText(tr("Find in document"));
    findField->setMaximumWidth(400);
    // textEdited reports typing only, not text set by code. The current row is dropped before the
    // search string changes, because row 7 of the old hits means nothing among the new ones.
    connect(findField, &QLineEdit::textEdited, this, [this](const QString &text) {
        searchRow = -1;
        hitMarks->setCurrentRow(-1);
        searchModel->setSearchString(text);
        ui->tabWidget->setCurrentWidget(ui->searchResultsTab);
    });

    ui->searchResultsView->setModel(searchModel);
    ui->searchResultsView->setItemDelegate(new SearchResultDelegate(this));
    // setModel() gives the list a new selection model, so this connection has to follow it.
    connect(ui->searchResultsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &pdfWindow::searchResultSelected);

    ui->tabWidget->setStyleSheet(
        QStringLiteral("QTabBar::tab {padding-top:30px; padding-bottom:30px; padding-left:7px; padding-right:7px;};"));
    ui->tabWidget->setCurrentWidget(ui->bookmarkTab);

    ui->pdfView->setDocument(document);
    // The way back of the zoom: a factor changed by the Zoom In and Zoom Out actions shows in the
    // selector too.
    connect(ui->pdfView, &QPdfView::zoomFactorChanged, zoomSelector, &ZoomSelector::setZoomFactor);

    // setChecked() does not emit triggered, so the page mode is set here as well to agree with the
    // action.
    ui->pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    ui->actionContinuous->setChecked(true);

    // The identifier is still empty, so this reads the plain "pdfviewer" group; set_identifier()
    // reads again for a named one.
    settings_read();
    identifier = QString();
    zoomSelector->setToolTip(tr("Zoom factor"));
}

pdfWindow::~pdfWindow()
{
    // The children outlive this body, and the closing document still moves the view and the
    // page selector: their signals must not reach a window that is half gone.
    disconnect(pageSelector, nullptr, this, nullptr);
    // Has to come before the delete, as it reaches the list through ui. Deleting ui frees only the
    // struct of pointers; the widgets are children of the window and go with it.
    disconnect(ui->searchResultsView->selectionModel(), nullptr, this, nullptr);
    delete ui;
}

void pdfWindow::set_icons()
{
    // The theme's icon where it has one, else our own picture from the resources.
    auto themed = [](const char *name, const char *file) {
        return QIcon::fromTheme(QLatin1String(name), QIcon(QLatin1String(file)));
    };
    ui->actionZoom_In->setIcon(themed("zoom-in", ":/pdfviewer/images/zoom-in.png"));
    ui->actionZoom_Out->setIcon(themed("zoom-out", ":/pdfviewer/images/zoom-out.png"));
    ui->actionPrevious_Page->setIcon(themed("go-previous-view-page", ":/pdfviewer/images/go-previous-view-page.png"));
    ui->actionNext_Page->setIcon(themed("go-next-view-page", ":/pdfviewer/images/go-next-view-page.png"));
    ui->actionBack->setIcon(QIcon(QStringLiteral(":/pdfviewer/images/go-previous-view.png")));
    ui->actionForward->setIcon(QIcon(QStringLiteral(":/pdfviewer/images/go-next-view.png")));
    ui->actionFindNext->setIcon(themed("go-down", ":/pdfviewer/images/go-down-search.png"));
    ui->actionFindPrevious->setIcon(themed("go-up", ":/pdfviewer/images/go-up-search.png"));
    ui->actionQuit->setIcon(
        QIcon::fromTheme(QStringLiteral("application-exit"), style()->standardIcon(QStyle::SP_DialogCloseButton)));
    ui->actionQuit->setIconVisibleInMenu(false);
    ui->actionClose->setIcon(
        QIcon::fromTheme(QStringLiteral("window-close"), style()->standardIcon(QStyle::SP_TitleBarCloseButton)));
}

void pdfWindow::set_identifier(QString id)
{
    // The read replaces geometryRestored, so open() judges by the group of the new identifier and
    // not by the one the constructor read.
    identifier = id;
    settings_read();
}

QString pdfWindow::settings_group() const { return QStringLiteral("pdfviewer") + identifier; }

void pdfWindow::open(const QUrl &docLocation)
{
    // A URL refused here leaves a document that is already shown as it was, since load() is not
    // reached.
    if (!docLocation.isLocalFile()) {
        dialog_gates::current().critical(this, tr("Failed to open"),
                                         tr("%1 is not a valid local file").arg(docLocation.toString()));
        return;
    }
    const QString path = docLocation.toLocalFile();
    // Loading from a file name is finished when the call returns, so the page count, title and
    // page sizes can be used straight after it.
    const QPdfDocument::Error error = document->load(path);
    if (error != QPdfDocument::Error::None) {
        // A missing or damaged guide is said so, rather than shown as an empty window.
        setWindowTitle(tr("PDF Viewer"));
        dialog_gates::current().critical(this, tr("Failed to open"),
                                         tr("%1 could not be opened: %2").arg(path, load_error_text(error)));
        return;
    }
    // Called directly because a navigator that is already at page 0 would signal no change, and
    // the title would keep its old text.
    pageSelected(0);
    // The bookmark rows exist only once the document is loaded, so they are expanded here and not
    // in the constructor.
    ui->bookmarkView->expandAll();
    if (!geometryRestored)
        resize(readable_size());
}

QSize pdfWindow::readable_size() const
{
    // The first page whole in width at the view's zoom, beside the side panel, with room for
    // the view's scroll bar; as tall as most of the screen. A screen too small for that gets
    // what it has.
    const QScreen *shown = QWidget::screen() ? QWidget::screen() : QGuiApplication::primaryScreen();
    // Page sizes are in points, 72 to the inch. At 96 dots per inch and zoom 1 the scale is 1.333,
    // so a page 595 points wide takes 794 pixels, rounded up so that its edge is not cut.
    const qreal scale = (shown ? shown->logicalDotsPerInch() : 96.0) / 72.0 * ui->pdfView->zoomFactor();
    const QMargins margins = ui->pdfView->documentMargins();
    const int page = qCeil(document->pagePointSize(0).width() * scale) + margins.left() + margins.right();
    const int view = page + 2 * ui->pdfView->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = ui->tabWidget->sizeHint().width() + ui->splitter->handleWidth() + view;
    QRect available = screen_info::available_of(*this);
    // With no screen area known, the wanted width is taken as available and the height becomes
    // 720, nine tenths of 800.
    if (available.isEmpty())
        available = QRect(0, 0, width, 800);
    const QSize wanted(width, int(available.height() * 0.9));
    // The order matters: the screen limits the wanted size first, then the minimum size hint has
    // the last word, even where it is larger than the screen.
    return wanted.boundedTo(available.size()).expandedTo(minimumSizeHint());
}

void pdfWindow::pageSelected(int page)
{
    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    // The jump comes before the title, which takes its page label from the selector: the
    // navigator's signal has to move the selector first. The page is 0-based and is not checked
    // here, unlike in go_to_page().
    nav->jump(page, {}, nav->currentZoom());
    QString title = document->metaData(QPdfDocument::MetaDataField::Title).toString();
    if (title.isEmpty())
        title = tr("PDF Viewer");
    // One arg() call takes all four texts, so a document title that contains "%2" is not itself
    // filled in. Page index 4 of 20 reads "5 of 20".
    setWindowTitle(tr("%1: page %2 (%3 of %4)")
                       .arg(title, pageSelector->currentPageLabel(), QString::number(page + 1),
                            QString::number(document->pageCount())));
}

void pdfWindow::bookmarkSelected(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int page = index.data(int(QPdfBookmarkModel::Role::Page)).toInt();
    const qreal zoomLevel = index.data(int(QPdfBookmarkModel::Role::Level)).toReal();
    ui->pdfView->pageNavigator()->jump(page, {}, zoomLevel);
}

void pdfWindow::searchResultSelected(const QModelIndex &current, const QModelIndex &)
{
    // The current index turns invalid when the hit list is emptied; there is then nowhere to jump,
    // and the view stays where it is.
    if (!current.isValid())
        return;
    const int page = current.data(int(QPdfSearchModel::Role::Page)).toInt();
    const QPointF location = current.data(int(QPdfSearchModel::Role::Location)).toPointF();
    // Zoom 0 tells the navigator to keep its present zoom.
    ui->pdfView->pageNavigator()->jump(page, location, 0);
    searchRow = current.row();
    hitMarks->setCurrentRow(searchRow);
    hitMarks->revealCurrent();
}

void pdfWindow::go_to_page(int page)
{
    // Previous on the first page asks for -1 and Next on the last asks for the page count; both
    // end here, so those actions make no check of their own. With no document the count is 0 and
    // nothing passes.
    if (page < 0 || page >= document->pageCount())
        return;
    QPdfPageNavigator *nav = ui->pdfView->pageNavigator();
    nav->jump(page, {}, nav->currentZoom());
}

void pdfWindow::on_actionQuit_triggered() { dialog_gates::current().quit(); }

// Two steps double the size: 1.0, 1.41, 2.0. Zoom Out divides by the same number, so it undoes a
// step.
void pdfWindow::on_actionZoom_In_triggered() { ui->pdfView->setZoomFactor(ui->pdfView->zoomFactor() * zoomMultiplier); }

void pdfWindow::on_actionZoom_Out_triggered() { ui->pdfView->setZoomFactor(ui->pdfView->zoomFactor() / zoomMultiplier); }

void pdfWindow::on_actionPrevious_Page_triggered() { go_to_page(ui->pdfView->pageNavigator()->currentPage() - 1); }

void pdfWindow::on_actionNext_Page_triggered() { go_to_page(ui->pdfView->pageNavigator()->currentPage() + 1); }

// The thumbnail model has one row per page in page order, so the row is the page index.
void pdfWindow::on_thumbnailsView_activated(const QModelIndex &index) { go_to_page(index.row()); }

void pdfWindow::on_actionContinuous_triggered()
{
    ui->pdfView->setPageMode(ui->actionContinuous->isChecked() ? QPdfView::PageMode::MultiPage
                                                                : QPdfView::PageMode::SinglePage);
}

void pdfWindow::on_actionBack_triggered() { ui->pdfView->pageNavigator()->back(); }

void pdfWindow::on_actionForward_triggered() { ui->pdfView->pageNavigator()->forward(); }

void pdfWindow::on_actionFindNext_triggered()
{
    // With no current hit the row is -1, so the search starts at row 0. From row 4 of 5 hits it
    // wraps to 0. Changing the current index makes the jump, through searchResultSelected().
    int row = ui->searchResultsView->currentIndex().row() + 1;
    if (row >= searchModel->rowCount(QModelIndex()))
        row = 0;
    ui->searchResultsView->setCurrentIndex(searchModel->index(row, 0));
}

void pdfWindow::on_actionFindPrevious_triggered()
{
    int row = ui->searchResultsView->currentIndex().row();
    // Below 1 covers both the first hit and no current hit; either goes to the last, row 4 of 5.
    // With no hits the row is -1, which gives an invalid index that searchResultSelected()
    // ignores.
    row = row < 1 ? searchModel->rowCount(QModelIndex()) - 1 : row - 1;
    ui->searchResultsView->setCurrentIndex(searchModel->index(row, 0));
}

void pdfWindow::on_actionClose_triggered()
{
    settings_write();
    close();
}

void pdfWindow::settings_read()
{
    QSettings settings;
    settings.beginGroup(settings_group());
    // A missing key gives an empty byte array, for which restoreGeometry() returns false; open()
    // then picks the size itself.
    geometryRestored = restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
    settings.endGroup();
    screen.scrPosition_center(this);
}

void pdfWindow::settings_write()
{
    QSettings settings;
    settings.beginGroup(settings_group());
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.endGroup();
    // Writes the settings out at once instead of leaving it to the event loop, as the window is
    // closing when this is called from closeEvent().
    settings.sync();
}

void pdfWindow::closeEvent(QCloseEvent *event)
{
    // Also reached when the window is closed by its frame, so the geometry is stored without the
    // Close action.
    settings_write();
    event->accept();
}
