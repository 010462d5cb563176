// Not a test: opens the Data Parser as Utilities > Database Parser does, parses the public
// sup.d0 into a new database and saves a picture of the dialog, for the README.
//   xvfb-run -a -s "-screen 0 1920x1080x24" data_parser_shot doc/data-parser.png

#include "tovu_test.h"
#include "widget_support.h"

#include "importers/db_prompt.h"
#include "dbtools/dbparse_driver.h"
#include "dialog_gates_script.h"

#include <QComboBox>
#include <QDir>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    tovu_test::isolateSettings();
    QApplication app(argc, argv);
    screenshot::prepare(app);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    if (argc < 2) {
        qWarning("usage: data_parser_shot <output.png>");
        return 2;
    }

    // Files named relative to a scratch folder, so the picture shows no path of this machine.
    QTemporaryDir dir;
    if (!QFile::copy(QStringLiteral(TOVU_SHARED_DATA_DIR "/eq36/sup.d0"), dir.filePath(QStringLiteral("sup.d0"))))
        return 1;
    QDir::setCurrent(dir.path());
    dialog_gates_script gates;
    db_prompt_headless ok(true);
    db_prompt::install(&ok);

    dbparse_driver parser(nullptr);
    parser.setWindowTitle(QStringLiteral("Database Parser"));
    parser.show();
    if (!QTest::qWaitForWindowExposed(&parser))
        return 1;
    parser.findChild<QComboBox *>(QStringLiteral("comboBox_DBTypes"))->setCurrentIndex(eq36_96_sup);
    gates.openAnswers << QStringLiteral("sup.d0");
    parser.findChild<QPushButton *>(QStringLiteral("pushButton_Source"))->click();
    gates.saveAnswers << QStringLiteral("db-sup-parsed.db");
    parser.findChild<QPushButton *>(QStringLiteral("pushButton_Target"))->click();
    parser.findChild<QPushButton *>(QStringLiteral("pushButton_Parse"))->click();
    QTest::qWait(500);
    return parser.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
