// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileInfo.h"

#include <QByteArray>
#include <QString>

// What an audio file's tags say, each value ready for a file name (NameSafeValue):
// empty when the file has no such tag, is no audio file TagLib knows, or its tags are
// damaged. Of several tags in one file the first that holds a field gives it (ID3v2,
// then APE, then ID3v1); of several values in one field the first.
struct MusicTags
{
    QString artist;
    QString albumArtist;
    QString album;
    QString title;
    QString genre;
    QString year;  // four digits
    QString track; // the number alone, at least two digits: "7/12" gives "07"
    QString disc;  // the number alone: "1/2" gives "1"
};

// Reads the tags of a path that look has just found. Only a regular file is opened,
// never blocking; nothing beyond the file's end is asked for, and nothing is written
// to any stream. Never throws.
MusicTags ReadMusicTags(const QString& path, const FileLook& look);

// The same for a file's contents held in memory; name (may be empty) is what TagLib
// guesses the format from before it looks at the contents.
MusicTags ReadMusicTagsOfBytes(const QByteArray& contents, const QString& name);
