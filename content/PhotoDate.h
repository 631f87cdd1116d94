// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileInfo.h"

#include <QByteArray>
#include <QString>

// The date texts of the mask are "yyyy-MM-dd HH-mm-ss": sortable, the same in every
// locale, and free of the characters that some file systems refuse in a name.

// When the picture in the file was taken: its Exif DateTimeOriginal, else
// DateTimeDigitized, else DateTime (the first of them that holds a real date). Empty when the file has none of them, is no picture, cannot be
// read or holds a broken Exif block. Never throws and writes nothing to any stream.
// Only regular files are opened, never blocking; a JPEG is read up to its Exif block.
// The path is the one that look has just found, so it is not looked at again.
QString PhotoTakenText(const QString& path, const FileLook& look);

// The same for a file's contents held in memory.
QString PhotoTakenTextOfBytes(const QByteArray& contents);

// The file's modification time in the process's local time zone (whole seconds);
// empty when nothing was found at the path.
QString FileModifiedText(const FileLook& look);

// The "yyyy-MM-dd" that begins such a text; empty for an empty text.
QString NameDatePart(const QString& dateTimeText);

// What a picture's Exif block says in one read: the date taken (as PhotoTakenText), the
// camera (make and model as people say it: "Canon EOS R5", the make left out when the
// model begins with it) and the lens model; the last two made fit for a name
// (NameSafeValue). Each is empty when the file has none. Never throws and writes
// nothing to any stream; only a regular file is opened, never blocking.
struct PhotoFacts
{
    QString taken;
    QString camera;
    QString lens;
};
PhotoFacts ReadPhotoFacts(const QString& path, const FileLook& look);
PhotoFacts PhotoFactsOfBytes(const QByteArray& contents);

// The camera rule on its own: "Canon" and "Canon EOS R5" give "Canon EOS R5".
QString CameraName(const QString& make, const QString& model);
