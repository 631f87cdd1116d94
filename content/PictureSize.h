// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The width and height of the picture in the file, or nothing when it cannot be
// loaded as a picture. The decoder is chosen by the extension (bmp, xpm, png, pbm,
// pgm, ppm, jpeg, jpg, jpe, jfif, ico, icns, cur, tif, tiff, gif, webp, tga, wbmp,
// xbm; case ignored); a name without an extension is recognised by its contents among
// the formats that start with a signature; any other extension fails. Sizes come from
// the header, so a header that claims a huge picture still gives its size; pixels are
// decoded only for a format whose header gives none, within Qt's allocation limit.
// Only regular files are opened, never blocking.
std::optional<QSize> PictureSize(const QString& path);
