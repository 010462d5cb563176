#pragma once
// A header whose section texts read upward, turned by 90 degrees, so that the long solute
// names of the reaction matrix fit over narrow columns.

#include <QHeaderView>

class VerticalHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit VerticalHeaderView(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~VerticalHeaderView() override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};
