#pragma once
// The steps of program start that come before and around the main window.

#include <QString>
#include <QtGlobal>

class QApplication;
class QMessageLogContext;

namespace shell_startup {

// Agreement code the program requires; older stored codes show the agreement again.
constexpr int required_agreement_code = 20250301;
// The maker's web domain, set with the organisation name.
constexpr const char *organisation_domain = "corvane.example";
// The look of the whole program.
constexpr const char *primary_style_sheet = ":/styleSheets/qss_primary_std.qss";

// Writes each diagnostic message as one line on standard output, whatever its kind.
void message_handler(QtMsgType type, const QMessageLogContext &context, const QString &text);

// Shows the agreement when the stored code is below code; false (after the "Tovu Terminating"
// notice) when the user declined and the program must end.
bool agreement_gate(int code = required_agreement_code);

// Applies a style sheet resource to the whole application; false, with a log line, when missing.
bool apply_style_sheet(QApplication &app, const QString &path = QString::fromLatin1(primary_style_sheet));

// Gives the core its message boxes: the loader's version notice and the database writers' prompt.
void install_core_prompts();

} // namespace shell_startup
