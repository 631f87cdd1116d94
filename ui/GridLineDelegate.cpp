// SPDX-License-Identifier: GPL-3.0-or-later
#include "GridLineDelegate.h"

#include <QPainter>

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // The cell is painted first so that its background cannot cover the lines.
    QStyledItemDelegate::paint(painter, option, index);
    // Views share one painter between cells, so the pen is put back afterwards.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

QSize GridLineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // A hint of 20 pixels becomes 21: the line takes the last row, below the 20 the text needs.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(0, 1);
}
