// Build-time tool: turns one guide's Markdown source into the PDF that the program embeds.
//   tovu_make_guide <source.md> <output.pdf> <subtitle> [image folder ...]
// Runs on the offscreen platform; exits non-zero (and writes nothing) when the guide fails.

#include "guide_writer.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        err << "usage: tovu_make_guide <source.md> <output.pdf> <subtitle> [image folder ...]\n";
        return 2;
    }

    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        err << "tovu_make_guide: cannot read " << args[1] << ": " << source.errorString() << "\n";
        return 1;
    }
    guide_writer writer;
    writer.subtitle = args[3];
    writer.imageFolders = args.mid(4);
    const int status = writer.write(QString::fromUtf8(source.readAll()), args[2]);
    for (const QString &line : writer.problems())
        err << "tovu_make_guide: " << args[1] << ": " << line << "\n";
    return status == guide_writer::status_ok ? 0 : 1;
}
