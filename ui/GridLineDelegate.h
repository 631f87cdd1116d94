#pragma once

#include <QStyledItemDelegate>

// Draws a thin line under and to the right of every cell, for list views in report
// style that show grid lines.
class GridLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
