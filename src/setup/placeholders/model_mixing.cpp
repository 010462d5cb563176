/*
 * Shows a placeholder note whose text follows the model last prepared; the batch is ignored.
 */
#include "model_mixing.h"

#include "placeholder_note.h"

#include <QLabel>

model_mixing::model_mixing(QWidget *parent) : QWidget(parent)
{
    // Kept because both setup methods rewrite this label, which the widget owns.
    note = setup_placeholder::fill(this, QStringLiteral("Water mixing and titration"));
}

void model_mixing::setup_modelData_mixing(sbatch *)
{
    model = QStringLiteral("mixing");
    note->setText(QStringLiteral("Water mixing\n\nnot available in this build"));
}

void model_mixing::setup_modelData_titration(sbatch *)
{
    model = QStringLiteral("titration");
    note->setText(QStringLiteral("Titration\n\nnot available in this build"));
}
