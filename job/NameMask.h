// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ContentCache;
struct FileLook;

// Replaces, in this order, %ofname% %oext% %width% %height% %size% %sizeKB% %sizeMB%
// %CRC32% %Stamp% %MD5% %SHA1% %Taken% %TakenDate% %Modified% %ModifiedDate% (case
// ignored), each on the text that the ones before produced. The variables after
// %oext% are replaced only when something that is no directory exists at sourcePath
// (links followed); otherwise they stay. A value
// is computed only when its variable is in the text at that point, at most once per
// call, and the digests that are needed come from one read of the file.
// Throws IoError when a needed digest cannot be read. With a cache, picture sizes and
// digests of a file that has not changed since they were stored are not read again.
QString ExpandMask(const QString& mask, const QString& sourcePath, ContentCache* cache = nullptr);
// The same, with the %Taken% text of the file already read (by the numbering that
// orders files by it), so that no file's date is read twice.
QString ExpandMask(const QString& mask, const QString& sourcePath, ContentCache* cache, const QString* knownTaken,
                   const FileLook* knownLook = nullptr);

// Whether ExpandMask(mask, sourcePath) would read the file's contents (a picture size, a
// digest, the date a photo was taken), which is what makes a name worth computing on
// another thread. Reads nothing.
bool MaskReadsContents(const QString& mask, const QString& sourcePath);

// Replaces %LeadZero% (at least two digits for counters up to 9) and then %Lead100%
// (at least three digits for counters up to 99).
QString ExpandCounter(const QString& text, qint32 counter);
// The same, then %Counter%: the counter padded with zeros to counterWidth digits (0 pads
// nothing; a minus sign goes before the zeros).
QString ExpandCounter(const QString& text, qint32 counter, int counterWidth);

// Replaces, in this order, %Artist% %AlbumArtist% %Album% %Title% %Genre% %Year% %Track%
// %Disc% (music tags), %Camera% %Lens% (Exif) and %DateTime% %Date% (the date taken,
// else the modification date), case ignored, when something that is no directory is
// found at sourcePath; otherwise they stay. Such values come from outside and may hold
// "%": a value is never searched again, neither by the variables after it nor across
// its ends, so it never brings in a variable. The tags are read at most once per call,
// the Exif block likewise; a text without these variables costs nothing.
// With a cache the tags are taken from it, or read whole and kept there; without one
// only the fields that text names are read.
// knownLook, when given, is a look at the source that the caller has just taken.
QString ExpandFileFacts(const QString& text, const QString& sourcePath, ContentCache* cache = nullptr,
                        const FileLook* knownLook = nullptr);

// The whole new name: ExpandMask (with the %Taken% text when it is known already), then
// ExpandCounter, then ExpandFileFacts, last so that no variable after it can find its way
// into what a file says about itself. %Counter% and the variables of ExpandFileFacts are
// replaced only when the mask itself names them, so a job without them makes exactly the
// names it always made, also for a file whose name holds such a word.
QString ExpandName(const QString& mask, const QString& sourcePath, qint32 counter, ContentCache* cache = nullptr,
                   int counterWidth = 0, const QString* knownTaken = nullptr, const FileLook* knownLook = nullptr);
