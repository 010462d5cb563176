/*
 * Shows modal boxes and file, text and colour dialogs through virtual methods, so that an
 * installed object can answer in place of the Qt dialogs. Callers reach the gates through
 * current(), which falls back to a built-in instance. The shorthands fill a message_box request
 * and pass it to message(), which builds the box, runs it and turns the pressed button into an
 * index of the request's list. Before the box is shown, scroll_long_text swaps a text too tall for
 * the screen for a scrolling one.
 */
#include "dialog_gates.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>

namespace {
// Shared by the whole process and not owned: an installed object must stay alive until another one
// or nullptr is installed.
dialog_gates *installed = nullptr;

QMessageBox::Icon box_icon(dialog_gates::icon kind)
{
    switch (kind) {
    case dialog_gates::icon::information: return QMessageBox::Information;
    case dialog_gates::icon::warning: return QMessageBox::Warning;
    case dialog_gates::icon::critical: return QMessageBox::Critical;
    case dialog_gates::icon::question: return QMessageBox::Question;
    case dialog_gates::icon::none: break;
    }
    return QMessageBox::NoIcon;
}

// A text taller than the screen would push the buttons off it: it scrolls instead, at
// the width the box wraps its text to, in what the screen leaves beside the rest of the box.
void scroll_long_text(QMessageBox &box, const QWidget *parent)
{
    // The label is found by the object name Qt gives it inside the box; if it is absent, the box
    // stays as it is.
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!label || !box.layout() || !screen)
        return;
    // Applies the style and its fonts first, since the heights measured below depend on them.
    box.ensurePolished();
    const QRect available = screen->availableGeometry();
    // Half the screen width, but at most 500: a screen 1920 wide gives 500, one 800 wide gives
    // 400.
    const int width = std::min(available.width() / 2, 500);
    auto *text = new QLabel;
    text->setTextFormat(label->textFormat());
    text->setText(label->text());
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setTextInteractionFlags(label->textInteractionFlags());
    text->setFont(label->font());

    // The rest of the box: title bar and border, margins, the informative text, the buttons.
    const QMargins margins = box.layout()->contentsMargins();
    // The 40 is a fixed allowance for title bar and border, and each of three gaps counts at least
    // 6. With margins of 9 and spacing of 6 this starts at 40 + 18 + 18 = 76.
    int rest = 40 + margins.top() + margins.bottom() + 3 * std::max(box.layout()->spacing(), 6);
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        rest += informative->heightForWidth(width);
    // The buttons are counted as one row, so only the tallest matters.
    int buttons = 0;
    for (const QAbstractButton *b : box.buttons())
        buttons = std::max(buttons, b->sizeHint().height());
    rest += buttons;
    const int room = available.height() - rest;
    // The trial label has no parent yet, so it must be deleted by hand when the text fits or no
    // room is left to scroll in.
    if (text->heightForWidth(width) <= room || room <= 0) {
        delete text;
        return;
    }
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrolled_text"));
    area->setWidget(text);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always shown because the fixed width below reserves space for it; the text then
    // keeps the wrap width it was measured at.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFixedSize(width + area->verticalScrollBar()->sizeHint().width() + 2 * area->frameWidth(), room);
    // replaceWidget hands back the layout item of the old label, which the caller must delete. The
    // label itself remains a child of the box, so it is hidden to keep it from showing over the
    // area.
    delete box.layout()->replaceWidget(label, area);
    label->hide();
}
} // namespace

dialog_gates &dialog_gates::current()
{
    static dialog_gates real;
    return installed ? *installed : real;
}

void dialog_gates::install(dialog_gates *gates) { installed = gates; }

int dialog_gates::message(const message_box &request)
{
    QMessageBox box(request.parent);
    box.setIcon(box_icon(request.kind));
    box.setWindowTitle(request.title);
    box.setTextFormat(request.rich_text ? Qt::RichText : Qt::PlainText);
    box.setText(request.text);
    if (!request.informative.isEmpty()) {
        box.setInformativeText(request.informative);
        // The second text guesses its format unless told: it follows the first.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(request.rich_text ? Qt::RichText : Qt::PlainText);
    }
    // At least one button always exists, so last below is never negative.
    const QStringList texts = request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    QList<QPushButton *> buttons;
    for (qsizetype i = 0; i < texts.size(); ++i)
        buttons << box.addButton(texts[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    const qsizetype last = buttons.size() - 1;
    // An index out of range is clamped: with three buttons, 7 becomes 2 and -2 becomes 0.
    box.setDefaultButton(buttons.value(qBound<qsizetype>(0, qsizetype(request.default_button), last)));
    const qsizetype escape = request.escape_button < 0 ? last : qMin(qsizetype(request.escape_button), last);
    box.setEscapeButton(buttons.value(escape));
    // Has to follow the texts and buttons, because it measures them.
    scroll_long_text(box, request.parent);
    if (request.pos)
        box.move(*request.pos);
    box.exec();
    // The lookup goes by request order, wherever the platform's style places the buttons. If no
    // button of the list was clicked, the escape index is the answer.
    const qsizetype pressed = buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return int(pressed < 0 ? escape : pressed);
}

QString dialog_gates::open_file(QWidget *parent, const QString &caption, const QString &start,
                            const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QStringList dialog_gates::open_files(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, start, filter);
}

QString dialog_gates::save_file(QWidget *parent, const QString &caption, const QString &start,
                            const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString dialog_gates::existing_directory(QWidget *parent, const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, caption, start);
}

std::optional<QString> dialog_gates::get_text(QWidget *parent, const QString &title,
                                          const QString &label, const QString &initial)
{
    // The flag separates a cancelled dialog from an empty text that was accepted; the returned
    // string is empty in both cases.
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QColor dialog_gates::get_color(QWidget *parent, const QColor &initial, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title);
}

int dialog_gates::run_dialog(QDialog *dialog) { return dialog->exec(); }

void dialog_gates::open_url(const QUrl &url) { QDesktopServices::openUrl(url); }

void dialog_gates::quit() { QCoreApplication::quit(); }

namespace {
// Leaves the other fields at their defaults: plain text, a single OK button, and Escape answering
// with the last button.
dialog_gates::message_box plain_box(QWidget *parent, dialog_gates::icon kind, const QString &title,
                                    const QString &text)
{
    dialog_gates::message_box box;
    box.parent = parent;
    box.kind = kind;
    box.title = title;
    box.text = text;
    return box;
}
} // namespace

void dialog_gates::inform(QWidget *parent, const QString &title, const QString &text)
{
    // Goes through the virtual message(), so an override of that one method also receives the
    // shorthands.
    message(plain_box(parent, icon::information, title, text));
}

void dialog_gates::warn(QWidget *parent, const QString &title, const QString &text)
{
    message(plain_box(parent, icon::warning, title, text));
}

void dialog_gates::critical(QWidget *parent, const QString &title, const QString &text)
{
    message(plain_box(parent, icon::critical, title, text));
}

bool dialog_gates::ask(QWidget *parent, const QString &title, const QString &text, const QString &yes,
                       const QString &no)
{
    // Yes is the default button and no, being last, answers Escape or closing the box, so
    // dismissing the question gives false.
    message_box box = plain_box(parent, icon::question, title, text);
    box.buttons = {yes, no};
    return message(box) == 0;
}

int dialog_gates::choose(const QString &text, const QStringList &buttons, std::optional<QPoint> pos,
                         QWidget *parent)
{
    message_box box = plain_box(parent, icon::none, QString(), text);
    box.buttons = buttons;
    box.pos = pos;
    // Dismissing the box returns the last index, 2 for three buttons, so the harmless choice
    // belongs at the end of the list.
    return message(box);
}
