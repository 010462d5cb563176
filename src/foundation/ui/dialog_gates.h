#pragma once
// Every modal box, file dialog and modal run of the pages and dialogs goes through this one
// seam: the program shows the real Qt dialogs, tests install a scripted double so that nothing
// waits for a click (tests/dialog_gates_script.h).

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QUrl;
class QWidget;

class dialog_gates
{
public:
    enum class icon { none, information, warning, critical, question };

    // One message box. Texts are plain unless the caller vouches for its markup.
    struct message_box
    {
        QWidget *parent = nullptr;
        icon kind = icon::none;
        QString title;
        QString text;
        QString informative;          // a second, smaller text below the first; same format
        QStringList buttons;          // button texts, left to right; empty means one "OK"
        int default_button = 0;       // index into buttons
        int escape_button = -1;       // what Escape or closing the box answers; -1 is the last button
        std::optional<QPoint> pos;    // screen position; centred on the parent when empty
        bool rich_text = false;
    };

    virtual ~dialog_gates() = default;

    // Shows the box and returns the index of the button pressed.
    virtual int message(const message_box &box);
    // An open-file dialog; the chosen path, or empty when cancelled.
    virtual QString open_file(QWidget *parent, const QString &caption, const QString &start,
                              const QString &filter);
    // An open-files dialog; the chosen paths, or none when cancelled.
    virtual QStringList open_files(QWidget *parent, const QString &caption, const QString &start,
                                   const QString &filter);
    // A save-file dialog; the chosen path, or empty when cancelled.
    virtual QString save_file(QWidget *parent, const QString &caption, const QString &start,
                              const QString &filter);
    // A folder dialog; the chosen folder, or empty when cancelled.
    virtual QString existing_directory(QWidget *parent, const QString &caption,
                                       const QString &start);
    // A one-line text question; empty when cancelled.
    virtual std::optional<QString> get_text(QWidget *parent, const QString &title,
                                            const QString &label, const QString &initial);
    // A colour dialog; an invalid colour when cancelled.
    virtual QColor get_color(QWidget *parent, const QColor &initial, const QString &title);
    // Runs a dialog modally and returns its result code.
    virtual int run_dialog(QDialog *dialog);
    // Hands an address to the default browser.
    virtual void open_url(const QUrl &url);
    // Ends the application's event loop.
    virtual void quit();

    // Shorthands over message().
    void inform(QWidget *parent, const QString &title, const QString &text);
    void warn(QWidget *parent, const QString &title, const QString &text);
    void critical(QWidget *parent, const QString &title, const QString &text);
    // A question with two buttons; true for the first.
    bool ask(QWidget *parent, const QString &title, const QString &text,
             const QString &yes = QStringLiteral("Yes"), const QString &no = QStringLiteral("No"));
    // A box without icon or title, at pos when given; the index of the button pressed.
    int choose(const QString &text, const QStringList &buttons, std::optional<QPoint> pos = std::nullopt,
               QWidget *parent = nullptr);

    // The gates in force: the installed ones, else the real dialogs.
    static dialog_gates &current();
    // Installs gates (not owned); nullptr goes back to the real dialogs.
    static void install(dialog_gates *gates);
};
