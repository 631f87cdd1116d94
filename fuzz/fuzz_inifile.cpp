// SPDX-License-Identifier: GPL-3.0-or-later
// The INI store's loader: load fuzzed bytes, take GetAllLines, write the content back
// unchanged, load again. The second load must equal the first, and the written file
// must be exactly those lines with CR LF. The load options are fuzzed too; they may
// change lines, so with them only the absence of faults is checked.
//
// Input: one byte of load options and buffer size, then the file's bytes. Tiny buffers
// put every line end, CR LF pair and end marker on a buffer boundary somewhere.

#include "FsName.h"
#include "FuzzSupport.h"
#include "uBigIni.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

QString g_path;

void WriteBytes(const QString& path, const QByteArray& data)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(data) == data.size());
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Bits 5 to 7 of the options byte: the store's default buffer, or another size.
qint32 BufferSize(unsigned options)
{
    static const qint32 sizes[] = {524287, 1, 2, 3, 7, 64, 4096, 0};
    return sizes[(options >> 5) & 7];
}

// A store on path, loaded through a buffer of the given size.
std::unique_ptr<TBigIniFile> Open(const QString& path, qint32 bufferSize)
{
    auto ini = std::make_unique<TBigIniFile>(QString());
    ini->TextBufferSize = bufferSize;
    ini->SetFileName(path);
    return ini;
}

QStringList AllLines(TBigIniFile& ini)
{
    QStringList lines;
    ini.GetAllLines(lines);
    return lines;
}

// Sets Changed without changing the content: a section that does not exist is made
// and erased again.
void MarkChanged(TBigIniFile& ini)
{
    QStringList names;
    ini.ReadSectionNames(names);
    QString unused = u"tessellon-fuzz"_s;
    for (int i = 0; names.contains(unused, Qt::CaseInsensitive); ++i)
        unused = u"tessellon-fuzz-"_s + QString::number(i);
    ini.WriteString(unused, u"k"_s, u"v"_s);
    ini.EraseSection(unused);
    FUZZ_CHECK(ini.Changed());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_path = QDir::temp().filePath(u"tessellon-fuzz.ini"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned options = data[0];
    const QByteArray contents = Fuzz::Bytes(data + 1, size - 1);
    WriteBytes(g_path, contents);

    const qint32 bufferSize = BufferSize(options);
    if (options & 0x1F) {
        TBigIniFile ini{QString()};
        ini.TextBufferSize = bufferSize;
        ini.SkipSemicolonLines = options & 1;
        ini.RequireEquals = options & 2;
        ini.TrimAroundEquals = options & 4;
        ini.UnquoteValues = options & 8;
        ini.TrimLineEnds = options & 16;
        ini.LoadFile(g_path);
        AllLines(ini);
        return 0;
    }

    QStringList first;
    {
        const auto ini = Open(g_path, bufferSize);
        first = AllLines(*ini);
        MarkChanged(*ini);
        FUZZ_CHECK(AllLines(*ini) == first);
        ini->Flush();
        FUZZ_CHECK(!ini->Changed());
    }
    QByteArray expected;
    for (const QString& line : first)
        expected += FsEncode(line) + "\r\n";
    const QByteArray written = ReadBytes(g_path);
    if (written != expected) {
        std::fprintf(stderr, "written %lld bytes, expected %lld\n", static_cast<long long>(written.size()),
                     static_cast<long long>(expected.size()));
        FUZZ_CHECK(written == expected);
    }

    const auto again = Open(g_path, bufferSize);
    const QStringList second = AllLines(*again);
    if (second != first) {
        for (qsizetype i = 0; i < qMax(first.size(), second.size()); ++i) {
            if (first.value(i) != second.value(i)) {
                Fuzz::Dump("first load", first.value(i));
                Fuzz::Dump("second load", second.value(i));
                break;
            }
        }
        FUZZ_CHECK(second == first);
    }
    FUZZ_CHECK(!again->Changed());
    return 0;
}
