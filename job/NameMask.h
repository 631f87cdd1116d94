// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ContentCache;

// Replaces, in this order, %ofname% %oext% %width% %height% %size% %sizeKB% %sizeMB%
// %CRC32% %Stamp% %MD5% %SHA1% %Taken% %TakenDate% %Modified% %ModifiedDate% (case
// ignored), each on the text that the ones before produced. The variables after
// %oext% are replaced only when FileExists(sourcePath); otherwise they stay. A value
// is computed only when its variable is in the text at that point, at most once per
// call, and the digests that are needed come from one read of the file.
// Throws IoError when a needed digest cannot be read. With a cache, picture sizes and
// digests of a file that has not changed since they were stored are not read again.
QString ExpandMask(const QString& mask, const QString& sourcePath, ContentCache* cache = nullptr);
// The same, with the %Taken% text of the file already read (by the numbering that
// orders files by it), so that no file's date is read twice.
QString ExpandMask(const QString& mask, const QString& sourcePath, ContentCache* cache, const QString* knownTaken);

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
