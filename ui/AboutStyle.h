// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QWidget;

// A face by its kind (serif, monospaced, sans) at a character height in pixels.
QFont AboutFace(QFont::StyleHint kind, int pixelSize, bool bold = false, bool italic = false);

// Text colour of a label or other widget.
void SetTextColour(QWidget* widget, const QColor& colour);

// Blue, underlined, with a hand cursor: the look every link label has at rest.
void MakeLinkLabel(QLabel* label, int pixelSize = 0);
