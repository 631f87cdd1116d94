// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// File names on Linux are bytes. These two functions are the only crossing between
// a name on disk and a QString: valid UTF-8 decodes as usual, every other byte
// becomes the lone surrogate U+DC80 + byte and turns back into that byte.
QString FsDecode(const char* bytes, qsizetype length);
QString FsDecode(const QByteArray& bytes);
QByteArray FsEncode(const QString& name);
