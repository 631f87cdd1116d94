// SPDX-License-Identifier: GPL-3.0-or-later
// The date a picture was taken: PhotoTakenText and PhotoTakenTextOfBytes on fuzzed
// files. Whatever the bytes, the result is empty or a date that may stand in a file
// name, the file and the bytes agree, and nothing throws.
//
// Input: the file. When it is no JPEG, it is also tried as the Exif block of one, so
// that the TIFF reader gets raw fuzzed bytes.

#include "FuzzSupport.h"
#include "FileInfo.h"
#include "PhotoDate.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_file;

void CheckText(const QString& text)
{
    static const QRegularExpression dateTime(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d$"_s);
    if (!text.isEmpty() && !dateTime.match(text).hasMatch()) {
        Fuzz::Dump("taken", text);
        FUZZ_CHECK(false);
    }
}

void CheckContents(const QByteArray& contents)
{
    const QString fromBytes = PhotoTakenTextOfBytes(contents);
    CheckText(fromBytes);
    QFile file(g_file);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(contents) == contents.size());
    file.close();
    const QString fromFile = PhotoTakenText(g_file, LookAt(g_file));
    if (fromFile != fromBytes) {
        Fuzz::Dump("from the file", fromFile);
        Fuzz::Dump("from the bytes", fromBytes);
        FUZZ_CHECK(fromFile == fromBytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_file = QDir::temp().filePath(u"tessellon-fuzz-photo"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = Fuzz::Bytes(data, size);
    CheckContents(input);
    if (!input.startsWith("\xFF\xD8") && input.size() <= 65535 - 8) {
        const int length = int(input.size()) + 8;
        QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
        jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append("Exif\0\0", 6).append(input);
        jpeg.append("\xFF\xD9", 2);
        CheckContents(jpeg);
    }
    return 0;
}
