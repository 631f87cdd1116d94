// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A value that a file says about itself (a tag, a camera), made fit to be part of a
// file name: "/", NUL, control characters and broken UTF-16 become "-", spaces at
// either end go, and what is longer than MaxNameValueBytes in UTF-8 is cut at a
// character boundary. Everything else, "%" included, stays as it is.
QString NameSafeValue(const QString& value);

inline constexpr int MaxNameValueBytes = 120;
