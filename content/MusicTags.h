// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>

struct FileLook;

// What an audio file's tags say, each value ready for a file name (NameSafeValue):
// empty when the file has no such tag, is no audio file TagLib knows, or its tags are
// damaged. Of several tags in one file the first that holds a field gives it (ID3v2,
// then APE, then ID3v1); of several values in one field the first.
enum class MusicField : quint8 {
    Artist = 0x01,
    AlbumArtist = 0x02,
    Album = 0x04,
    Title = 0x08,
    Genre = 0x10,
    Year = 0x20,
    Track = 0x40,
    Disc = 0x80,
};
Q_DECLARE_FLAGS(MusicFields, MusicField)
Q_DECLARE_OPERATORS_FOR_FLAGS(MusicFields)
inline constexpr MusicFields AllMusicFields = MusicFields::fromInt(0xFF);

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
// to any stream. Never throws. The fields not wanted are left empty: an MP3 whose
// ID3v2 tag holds every field wanted is read no further than that tag.
MusicTags ReadMusicTags(const QString& path, const FileLook& look, MusicFields wanted = AllMusicFields);

// The same for a file's contents held in memory; name (may be empty) is what TagLib
// guesses the format from before it looks at the contents.
MusicTags ReadMusicTagsOfBytes(const QByteArray& contents, const QString& name,
                               MusicFields wanted = AllMusicFields);
