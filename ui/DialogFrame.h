// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

class QWidget;

// A dialog frame that cannot be resized and whose only title-bar button is the close
// box, with a client area of exactly clientSize.
void SetFixedDialogFrame(QWidget* window, QSize clientSize);

// Places a window without an owner in the middle of its screen's free area.
void CentreOnScreen(QWidget* window);
