// SPDX-License-Identifier: GPL-3.0-or-later
// New names: ExpandMask, ExpandCounter and ReplaceAllNoCase on fuzzed masks, names,
// search and replacement texts. The source is either a name that cannot exist (no
// file access at all) or one of two tiny files made once.
//
// Input: five bytes (a selector, then the counter), then the fields mask, name, search
// and replacement, each after a NUL.

#include "FsName.h"
#include "FuzzSupport.h"
#include "IoError.h"
#include "NameMask.h"
#include "PathText.h"
#include "NoCaseText.h"

#include <QDir>
#include <QFile>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_textFile;
QString g_pictureFile;

// A 1x1 PNG.
const unsigned char TinyPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
    0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

QString MakeFile(const QString& name, const QByteArray& data)
{
    const QString path = QDir::temp().filePath(name);
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(data) == data.size());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_textFile = MakeFile(u"tessellon-fuzz-tiny.txt"_s, QByteArrayLiteral("123456789"));
    g_pictureFile = MakeFile(u"tessellon-fuzz-tiny.png"_s,
                             QByteArray(reinterpret_cast<const char*>(TinyPng), sizeof TinyPng));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const unsigned selector = data[0];
    qint32 counter;
    std::memcpy(&counter, data + 1, sizeof counter);
    const QList<QByteArray> fields = Fuzz::Fields(Fuzz::Bytes(data + 5, size - 5), 5);
    const QString mask = FsDecode(fields[1]);
    QByteArray nameBytes = fields[2];
    nameBytes.replace('/', '_'); // a name, never a path that could lead somewhere real
    const QString name = FsDecode(nameBytes);
    const QString search = FsDecode(fields[3]);
    const QString replacement = FsDecode(fields[4]);

    // The replace-all routine under every variable.
    const QString replaced = ReplaceAllNoCase(mask, search, replacement);
    if (search.isEmpty() || !ContainsNoCase(mask, search)) {
        FUZZ_CHECK(replaced == mask);
    } else {
        // An occurrence exists, so a longer marker in its place must show.
        const QString marker(search.size() + 1, QChar(0xE000));
        FUZZ_CHECK(ReplaceAllNoCase(mask, search, marker) != mask);
    }

    // A source that cannot exist: only the name and the extension are replaced.
    const QString missing = u"/nonexistent-tessellon-fuzz/"_s + name;
    const QString expected =
        ReplaceAllNoCase(ReplaceAllNoCase(mask, u"%ofname%"_s, BodyOf(name)), u"%oext%"_s, ExtensionOf(name));
    const QString expanded = ExpandMask(mask, missing);
    if (expanded != expected) {
        Fuzz::Dump("mask", mask);
        Fuzz::Dump("name", name);
        Fuzz::Dump("expanded", expanded);
        Fuzz::Dump("expected", expected);
        FUZZ_CHECK(expanded == expected);
    }

    // A tiny real file: every variable can be computed, nothing may fail.
    if (selector & 1) {
        const QString& source = (selector & 2) ? g_pictureFile : g_textFile;
        QString real;
        try {
            real = ExpandMask(mask, source);
        } catch (const IoError& e) {
            Fuzz::Dump("unexpected error", e.message());
            FUZZ_CHECK(false);
        }
        if (!mask.contains(u'%'))
            FUZZ_CHECK(real == mask);
        // Text without variables passes through the counter untouched, any counter.
        const QString counted = ExpandCounter(real, counter);
        if (!real.contains(u'%'))
            FUZZ_CHECK(counted == real);
    } else {
        const QString counted = ExpandCounter(expanded, counter);
        if (!expanded.contains(u'%'))
            FUZZ_CHECK(counted == expanded);
    }
    return 0;
}
