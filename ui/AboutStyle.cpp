// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutStyle.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

using namespace Qt::Literals::StringLiterals;

// Builds the fonts and colours of labels. AboutFace starts from the application's font and changes
// only what is asked for, while the other two functions alter a widget in place, MakeLinkLabel by
// way of SetTextColour.
QFont AboutFace(QFont::StyleHint kind, int pixelSize, bool bold, bool italic)
{
    QFont font = QApplication::font();
    switch (kind) {
    case QFont::Serif:
        font.setFamilies({u"DejaVu Serif"_s, u"serif"_s});
        break;
    case QFont::Monospace:
    case QFont::TypeWriter:
        font.setFamilies({u"DejaVu Sans Mono"_s, u"monospace"_s});
        break;
    // Other kinds keep the application's family.
    default:
        break;
    }
    font.setStyleHint(kind);
    // Zero or less keeps the size already set, as in MakeLinkLabel.
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // Labels draw with WindowText, entry fields with Text; setting both serves either.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

void MakeLinkLabel(QLabel* label, int pixelSize)
{
    QFont font = label->font();
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    font.setUnderline(true);
    label->setFont(font);
    SetTextColour(label, Qt::blue);
    label->setCursor(Qt::PointingHandCursor);
}
