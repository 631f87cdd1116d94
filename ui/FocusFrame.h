// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractItemView;

// A borderless list shows the focus only on its current row, so an empty one takes
// the focus invisibly: it gets a thin frame in the highlight colour while it has the
// focus (and an invisible one otherwise, so nothing moves).
void ShowFocusFrame(QAbstractItemView* view);

// Push buttons show keyboard focus with a focus rectangle in every style. Some styles
// draw a focused button like the default one, so the focus on OK was invisible.
// Installs the application's style once; later calls do nothing.
void ShowPushButtonFocus();
