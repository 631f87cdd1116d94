// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogFrame.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

// Gives a dialog its fixed frame and centres windows. Call it before showing the window, because
// setWindowFlags hides a visible one.
void SetFixedDialogFrame(QWidget* window, QSize clientSize)
{
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
}

void CentreOnScreen(QWidget* window)
{
    // Uses the window's current size, so settle that first. Without a screen nothing moves.
    if (const QScreen* screen = window->screen())
        window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(),
                                                screen->availableGeometry()));
}
