#pragma once
// Stand-in for the mixing and titration window until its subsystem provides it.

#include <QString>
#include <QWidget>

class QLabel;
class sbatch;

class model_mixing : public QWidget
{
    Q_OBJECT

public:
    explicit model_mixing(QWidget *parent = nullptr);

    void setup_modelData_mixing(sbatch *batch);
    void setup_modelData_titration(sbatch *batch);
    // The model the window was last prepared for: "mixing" or "titration".
    QString prepared_model() const { return model; }

signals:
    void signal_newWater_added();

private:
    QLabel *note = nullptr;
    QString model;
};
