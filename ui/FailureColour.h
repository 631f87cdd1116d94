// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QPalette;

// The red of failed log lines and conflicting preview rows, made to read on the
// palette's base colour: dark on a light theme, light on a dark one, with a contrast
// of at least 4.5 to 1 (the WCAG's for text) on any base.
QColor FailureColour(const QPalette& palette);

// The contrast ratio of two colours as the WCAG defines it, from 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);
