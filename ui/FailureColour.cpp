// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailureColour.h"

#include <QPalette>

#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

constexpr int Hue = 350;
constexpr double Readable = 4.5;

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FailureColour(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // Which way reads better: a red darker or lighter than the background.
    const bool darkBase = ContrastRatio(base, Qt::white) > ContrastRatio(base, Qt::black);
    // Start from a strong red and move away from the background until the text reads;
    // the ends (almost black, almost white) read on every base.
    const int step = darkBase ? 6 : -6;
    int lightness = darkBase ? 168 : 88;
    QColor colour = QColor::fromHsl(Hue, 255, lightness);
    while (ContrastRatio(colour, base) < Readable && lightness + step >= 0 && lightness + step <= 255) {
        lightness += step;
        colour = QColor::fromHsl(Hue, 255, lightness);
    }
    return colour;
}
