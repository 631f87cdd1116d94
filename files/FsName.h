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

// The directory of a byte path ("." for a bare name, "/" for a name in the root) and
// its last name.
QByteArray DirectoryOf(const QByteArray& path);
QByteArray NameOf(const QByteArray& path);

// The byte that a unit of a decoded name stands for when it is no text, or -1.
inline int RawByteOf(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF ? unit - 0xDC00 : -1;
}
