#include "placeholder_page.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Grows the stand-in to its note whenever it is shown or laid out again: a page inside a scroll
// area is sized once, before the style sheet gives the note its font.
class fit_note : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            const QSize wanted = w->size().expandedTo(w->sizeHint());
            if (wanted != w->size())
                w->resize(wanted);
        }
        return false;
    }
};

} // namespace

namespace placeholder {

void fill(QWidget *widget, const QString &title)
{
    auto *layout = new QVBoxLayout(widget);
    auto *label = new QLabel(title + QStringLiteral("\n\nnot available in this build"), widget);
    label->setObjectName(QStringLiteral("label_placeholder"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    widget->installEventFilter(new fit_note(widget));
}

} // namespace placeholder
