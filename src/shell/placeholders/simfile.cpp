#include "simfile.h"

#include "placeholder_page.h"

#include <QPushButton>
#include <QVBoxLayout>

simfile::simfile(QWidget *parent) : QWidget(parent)
{
    placeholder::fill(this, QStringLiteral("Project page"));
    // Lets the user get back to the main menu until the real page exists.
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("pushButton_close"));
    static_cast<QVBoxLayout *>(layout())->addWidget(close, 0, Qt::AlignCenter);
    connect(close, &QPushButton::clicked, this, &simfile::signal_simfile_close);
}

void simfile::set_simType(simulation_type) {}
