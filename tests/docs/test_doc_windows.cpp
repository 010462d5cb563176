// The about and redox quick-guide windows: documents of a folder in name order, the lines shown
// for an empty folder or an absent document, and the geometry each stores.

#include "tovu_test.h"
#include "qt_pdf_leaks.h"
#include "docs/doc_about.h"
#include "docs/doc_documents.h"
#include "docs/doc_redoxQG.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>

namespace {
// A failed QVERIFY leaves only this helper: the failure is recorded and the calling test carries
// on. The QFile closes as it goes out of scope, so the text is on disk when the caller goes on to
// read the folder.
void write_file(const QString &path, const QByteArray &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Reads the pane after the browser has parsed its HTML, so the tests compare words and not markup.
// Blank lines at either end are dropped.
QString pane_text(QWidget &window, const char *name)
{
    return window.findChild<QTextBrowser *>(QLatin1String(name))->toPlainText().trimmed();
}
} // namespace

// Each window test follows one order: make the window, set documentFolder if the built-in
// documents are not wanted, call setup_about(), then read the panes by object name. The listing
// and reading of documents are also tested directly through doc_documents.
class test_doc_windows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. A geometry stored by one test
    // would otherwise give a later window its size, and the checks that a key is absent would
    // depend on the order of the tests.
    void init() { QSettings().clear(); }

    void aboutShowsAboutThenLicence()
    {
        doc_about about;
        about.setup_about();
        // The list gives the bare file names in order, and the order decides the pane: the first
        // name goes to textBrowser_boxOne, the second to textBrowser_boxTwo.
        QCOMPARE(doc_documents::list(QStringLiteral(":/aboutTovu")),
                 (QStringList{QStringLiteral("aboutTovu.html"), QStringLiteral("tovu-sp-license.html")}));
        QVERIFY(pane_text(about, "textBrowser_boxOne").startsWith(QStringLiteral("Tovu.EQ, version 1.0.3")));
        QVERIFY(pane_text(about, "textBrowser_boxTwo").startsWith(QStringLiteral("Licence")));
        // With this property set, a click on a web link goes to the desktop's browser and the pane
        // keeps its text.
        QVERIFY(about.findChild<QTextBrowser *>(QStringLiteral("textBrowser_boxOne"))->openExternalLinks());
    }

    // The licences the data's terms ask the program to carry, as the very texts of data/.
    void aboutCarriesTheDataLicences_data()
    {
        // The column names must match the names given to QFETCH in the test below, which runs once
        // for each row.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("opening");
        QTest::newRow("LLNL BSD 3-Clause") << "eq36/LICENSE" << "BSD 3-Clause License";
        QTest::newRow("USGS notice") << "phreeqc/NOTICE.TXT" << "User Rights Notice";
    }

    void aboutCarriesTheDataLicences()
    {
        QFETCH(QString, file);
        QFETCH(QString, opening);
        QFile source(QStringLiteral(TOVU_DATA_LICENCES_DIR "/") + file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        // Checks the source file by itself first, so that a wrong or emptied file is not taken for
        // a match: an empty text would be contained in any pane.
        QVERIFY(text.trimmed().startsWith(opening));
        doc_about about;
        about.setup_about();
        // Line breaks and indents as the pane lays them out; every word and sign in order.
        const QString shown = pane_text(about, "textBrowser_boxTwo").simplified();
        // Looks for the text inside the pane and does not ask for equality, because the pane opens
        // with its own heading and carries the texts of both rows.
        QVERIFY2(shown.contains(text.simplified()), qPrintable(file));
        QVERIFY(pane_text(about, "textBrowser_boxTwo").startsWith(QStringLiteral("Licence")));
    }

    void panesInNameOrderWhateverTheOrderAdded()
    {
        QTemporaryDir dir;
        // Written last-first, with capitals that a case-sensitive sort would put first, and a
        // name without a dot that is not a document.
        write_file(dir.filePath(QStringLiteral("c-third.html")), "<p>third</p>");
        write_file(dir.filePath(QStringLiteral("b-second.html")), "<p>second</p>");
        write_file(dir.filePath(QStringLiteral("README")), "<p>no dot</p>");
        write_file(dir.filePath(QStringLiteral("A-first.html")), "<p>first</p>");

        // Four files were written but three are listed: README has no dot in its name.
        QCOMPARE(doc_documents::list(dir.path()),
                 (QStringList{QStringLiteral("A-first.html"), QStringLiteral("b-second.html"),
                              QStringLiteral("c-third.html")}));
        doc_about about;
        // The folder has to be set before setup_about(), which fills the panes from it.
        about.documentFolder = dir.path();
        about.setup_about();
        QCOMPARE(pane_text(about, "textBrowser_boxOne"), QStringLiteral("first"));
        // The two panes take the first two names of the list.
        QCOMPARE(pane_text(about, "textBrowser_boxTwo"), QStringLiteral("second"));

        doc_redoxQG guide;
        guide.documentFolder = dir.path();
        guide.setup_about();
        // This window has a single pane for a document, so the same folder gives it only the
        // first.
        QCOMPARE(pane_text(guide, "textBrowser_mainText"), QStringLiteral("first"));
    }

    void noDocumentsFound_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("empty folder") << true;
        QTest::newRow("absent folder") << false;
    }
    void noDocumentsFound()
    {
        QFETCH(bool, folderExists);
        QTemporaryDir dir;
        // The absent folder is a path inside the temporary one that is never created.
        const QString folder = folderExists ? dir.path() : dir.filePath(QStringLiteral("none"));
        // In the first row this file lies in the folder itself, so "empty" means without a
        // document that counts, not without files. In the second row it lies beside the missing
        // folder.
        write_file(dir.filePath(QStringLiteral("nodot")), "not listed");

        doc_about about;
        about.documentFolder = folder;
        about.setup_about();
        QCOMPARE(pane_text(about, "textBrowser_boxOne"), QStringLiteral("no documents found"));
        // The message stands once, in the first pane; the second stays blank.
        QCOMPARE(pane_text(about, "textBrowser_boxTwo"), QString());

        doc_redoxQG guide;
        guide.documentFolder = folder;
        guide.setup_about();
        QCOMPARE(pane_text(guide, "textBrowser_mainText"), QStringLiteral("no documents found"));
    }

    void absentAndUnreadableDocuments()
    {
        QTemporaryDir dir;
        // An absent document yields a line of HTML to show in its place, with the full path, so
        // the caller needs no separate error check.
        QCOMPARE(doc_documents::html(dir.path(), QStringLiteral("gone.html")),
                 QStringLiteral("\n<b>document ") + dir.path() + QStringLiteral("/gone.html not found</b>"));
        // A folder with a document's name does exist, so the "not found" line is not given, but it
        // cannot be read as a file and the result is an empty string.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.html")));
        QCOMPARE(doc_documents::html(dir.path(), QStringLiteral("folder.html")), QString());
        // The bytes C3 A9 are one letter in UTF-8, U+00E9. Read as Latin-1 they would come out as
        // two characters and the comparison would fail.
        write_file(dir.filePath(QStringLiteral("utf8.html")), "<p>\xc3\xa9quilibre</p>");
        QCOMPARE(doc_documents::html(dir.path(), QStringLiteral("utf8.html")), QStringLiteral("<p>\u00e9quilibre</p>"));
    }

    void quickGuideShowsTheRedoxGuide()
    {
        // documentFolder is left as the constructor set it, so this covers the guide the program
        // itself shows.
        doc_redoxQG guide;
        guide.setup_about();
        QCOMPARE(guide.findChild<QLabel *>(QStringLiteral("label_topic"))->text(),
                 QStringLiteral("Quick Guide on Setting Up Redox Reaction Pairs"));
        const QString text = pane_text(guide, "textBrowser_mainText");
        QVERIFY(text.startsWith(QStringLiteral("What a redox pair is")));
        QVERIFY(text.contains(QStringLiteral("Use Redox Reaction Pair(s)")));
    }

    void aboutCloseStoresGeometryAndSignals()
    {
        doc_about about;
        about.setup_about();
        about.setGeometry(120, 140, 500, 560);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The spy must be connected before the click, as it records only what is emitted after it
        // is made.
        QSignalSpy closed(&about, &doc_about::signal_docAbout_close);
        about.findChild<QPushButton *>(QStringLiteral("pushButton_close"))->click();
        QCOMPARE(closed.size(), 1);
        QVERIFY(about.isHidden());
        QVERIFY(!QSettings().value(QStringLiteral("DOC_ABOUT/geometry")).toByteArray().isEmpty());

        doc_about next;
        next.setup_about();
        // The size comes from the stored geometry, 500 by 560 as set above. The position is not
        // compared, as a window manager may shift it.
        QCOMPARE(next.size(), QSize(500, 560));
    }

    void quickGuideStoresItsOwnGeometry()
    {
        // Declared before the guides, so it outlives them. A guide on the stack is destroyed first
        // and leaves its parent's list of children; the other way round the parent would delete an
        // object it does not own.
        QWidget browser;
        {
            doc_redoxQG guide(&browser);
            guide.setup_about();
            guide.setGeometry(130, 150, 620, 480);
            guide.show();
            QVERIFY(QTest::qWaitForWindowExposed(&guide));
            guide.findChild<QPushButton *>(QStringLiteral("pushButton_close"))->click();
            QVERIFY(guide.isHidden());
        }
        QVERIFY(!QSettings().value(QStringLiteral("DOC_REDOXQG/geometry")).toByteArray().isEmpty());
        // init() has emptied the settings, so this key could only come from the guide above. The
        // two windows must keep separate groups, or closing one would resize the other.
        QVERIFY(!QSettings().contains(QStringLiteral("DOC_ABOUT/geometry")));

        doc_redoxQG again(&browser);
        again.setup_about();
        QCOMPARE(again.size(), QSize(620, 480));
    }
};

TOVU_TEST_MAIN(test_doc_windows)
#include "test_doc_windows.moc"
