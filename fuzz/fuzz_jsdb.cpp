// Feeds arbitrary bytes to the project-file reader, then writes what it read back into
// a document: neither side may crash, hang or touch memory it does not own, and a read that
// reports a status always says why. A document that the reading in parts takes must be one
// the whole reading parses too.

#include "project/jsdb_scan.h"
#include "project/jsdbfile_mgr.h"

#include <QBuffer>
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;

    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::ReadOnly) && jsdb::scan_layout(buffer)) {
        // As a file is read: without its carriage returns.
        QByteArray whole = bytes;
        whole.removeIf([](char c) { return c == '\r'; });
        QJsonParseError parsed;
        QJsonDocument::fromJson(whole, &parsed);
        if (parsed.error != QJsonParseError::NoError)
            __builtin_trap();
    }

    jsdbfile_mgr mgr;
    const jsdb_report report = mgr.read_document(bytes);
    if (!report.ok() && report.problems.isEmpty())
        __builtin_trap();

    // Whatever was read must be writable again.
    sbatch batch;
    batch.simtype = mgr.simtype;
    std::swap(batch.sdata, mgr.sdata);
    const QJsonObject top = jsdbfile_mgr::json_document(&batch);
    std::swap(batch.sdata, mgr.sdata);
    (void)top;
    return 0;
}
