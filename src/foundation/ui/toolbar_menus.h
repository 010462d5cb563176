#pragma once
// The drop-down menus of a page's tool bar, each behind a tool button that opens it at once,
// and their entries. The project page and the set-up page build theirs with it.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <QToolBar>
#include <QToolButton>

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// Gives the bar the program's tool-bar style sheet; false when the sheet cannot be read.
bool apply_toolbar_style(QToolBar *bar);

template <class Page>
class toolbar_menus
{
public:
    // Menus have no parent widget: menus owns them, so the page frees them with itself.
    toolbar_menus(Page *owner, QToolBar *toolBar, std::vector<std::unique_ptr<QMenu>> &menus)
        : page(owner), bar(toolBar), kept(menus)
    {}

    // A new menu behind a button titled title, at the end of the bar.
    QMenu *menu(const QString &title)
    {
        kept.push_back(std::make_unique<QMenu>());
        QMenu *m = kept.back().get();
        m->setTitle(title);
        auto *button = new QToolButton(bar);
        button->setText(title);
        button->setMenu(m);
        button->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(button);
        return m;
    }

    // An entry with its shortcut (none when keys is empty) that calls the page's slot; a null
    // slot makes an entry that calls nothing.
    template <class Slot>
    QAction *entry(QMenu *m, const QString &text, const QKeySequence &keys, Slot slot)
    {
        QAction *action = m->addAction(text);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        if constexpr (!std::is_same_v<Slot, std::nullptr_t>)
            QObject::connect(action, &QAction::triggered, page, slot);
        return action;
    }

    // A dashed line between entries, which cannot be chosen.
    QAction *divider(QMenu *m)
    {
        QAction *line = entry(m, QStringLiteral("-----------------"), QKeySequence(), nullptr);
        line->setEnabled(false);
        return line;
    }

private:
    Page *page;
    QToolBar *bar;
    std::vector<std::unique_ptr<QMenu>> &kept;
};
