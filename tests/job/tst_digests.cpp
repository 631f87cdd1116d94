// SPDX-License-Identifier: GPL-3.0-or-later
#include "Digests.h"
#include "FileFixtures.h"
#include "FileInfo.h"
#include "FsName.h"
#include "IoError.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace fixtures;

namespace {

// Existence, size and single digests of a path as the mask asks for them: one look
// (links followed), then one read of the file for the digest wanted.
bool FileExists(const QString& path)
{
    // Directories are found too, so they must be ruled out here. A named pipe is neither missing
    // nor a directory and therefore counts as existing.
    const FileLook look = LookAt(path);
    return look.found && !look.directory;
}

// The tests below rely on -1 for a path that is not found. A directory still gives a size, so a
// result of 0 or more does not prove that there is a file.
qint64 FileSizeBytes(const QString& path)
{
    return LookAt(path).size;
}

// The pointer to member picks the one flag to set, so the same helper serves all three digests.
// The fields of the result that were not asked for stay 0 or empty.
DigestResult OneDigest(const QString& path, bool DigestRequest::*wanted)
{
    DigestRequest request;
    request.*wanted = true;
    return ComputeDigests(path, request);
}

// Throws IoError, also when the file is missing.
quint32 FileCrc32(const QString& path)
{
    return OneDigest(path, &DigestRequest::crc32).crc32;
}

// Empty when FileExists(path) is false; throws IoError otherwise.
QString FileMd5Hex(const QString& path)
{
    // A named pipe passes FileExists, so the call goes on to ComputeDigests and ends in an
    // IoError, not in an empty string.
    return FileExists(path) ? OneDigest(path, &DigestRequest::md5).md5Hex : QString();
}

QString FileSha1Hex(const QString& path)
{
    return FileExists(path) ? OneDigest(path, &DigestRequest::sha1).sha1Hex : QString();
}

// Bit by bit, straight from the definition, to check the fast one against.
quint32 ReferenceCrc32(const QByteArray& bytes)
{
    // Starting with all ones and inverting at the end makes an empty input give ~0xFFFFFFFF = 0,
    // the value in the "empty" row of knownVectors.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be widened with ones and flip the upper
        // 24 bits of the CRC; the cast prevents that.
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the bit about to be shifted out is 1, and 0 otherwise,
        // so the polynomial is mixed in only for a 1 bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QString ReferenceHex(const QByteArray& bytes, QCryptographicHash::Algorithm algorithm)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, algorithm).toHex());
}

// What each digest function gives, or "error: <message>".
QString Outcome(const std::function<QString()>& call)
{
    // Only IoError becomes text that a test can compare; any other exception passes through and
    // fails the test.
    try {
        return call();
    } catch (const IoError& error) {
        return u"error: "_s + error.message();
    }
}

// The order CRC-32, MD5, SHA-1 is the one the expected lists in failures_data use. Each digest has
// its own Outcome, so a failing CRC does not hide what the other two give.
QStringList AllThreeOutcomes(const QString& path)
{
    return {Outcome([&] { return QString::number(FileCrc32(path)); }),
            Outcome([&] { return FileMd5Hex(path); }),
            Outcome([&] { return FileSha1Hex(path); })};
}

} // namespace

// One object runs all the tests, so they share one temporary directory and the files earlier tests
// left in it. The name "gone" must never be created there: two tests need it to be missing.
class TestDigests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void existsAndSize_data();
    void existsAndSize();
    void sizeOfSparseFile();

    void knownVectors_data();
    void knownVectors();
    void oneAndTwoThreadsAgree_data();
    void oneAndTwoThreadsAgree();
    void requestForNothingOpensNothing();

    void pathIsTakenAsItIs();
    void nameThatIsNotUtf8();

    void failures_data();
    void failures();
    void namedPipeNeverBlocks();
    void readErrorOnTwoThreadsLeavesHelperUsable();
    void unreadableFile();

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestDigests::existsAndSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<qint64>("size");

    // A failed QVERIFY leaves the function at once, so no rows are added for files that could not
    // be made.
    QVERIFY(m_dir.isValid());
    QVERIFY(WriteFile(path(u"empty"_s), {}));
    QVERIFY(WriteFile(path(u"999.bin"_s), QByteArray(999, 'x')));
    QVERIFY(WriteFile(path(u"1999999.bin"_s), QByteArray(1999999, 'x')));
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_s));
    QVERIFY(MakeFifo(path(u"pipe"_s)));
    // The target comes first, the name of the link second. The second link points to a name that
    // does not exist.
    QVERIFY(QFile::link(path(u"999.bin"_s), path(u"link"_s)));
    QVERIFY(QFile::link(path(u"gone"_s), path(u"dangling"_s)));

    QTest::newRow("empty file") << u"empty"_s << true << qint64(0);
    QTest::newRow("999 bytes") << u"999.bin"_s << true << qint64(999);
    QTest::newRow("1,999,999 bytes") << u"1999999.bin"_s << true << qint64(1999999);
    QTest::newRow("missing") << u"gone"_s << false << qint64(-1);
    QTest::newRow("named pipe exists") << u"pipe"_s << true << qint64(0);
    QTest::newRow("link to a file") << u"link"_s << true << qint64(999);
    QTest::newRow("dangling link") << u"dangling"_s << false << qint64(-1);
    // A regular file stands where a directory is needed, so the system reports ENOTDIR here, not
    // ENOENT; both must count as not found.
    QTest::newRow("through a file as directory") << u"999.bin/x"_s << false << qint64(-1);
}

void TestDigests::existsAndSize()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(qint64, size);
    QCOMPARE(FileExists(path(name)), exists);
    QCOMPARE(FileSizeBytes(path(name)), size);
}

void TestDigests::sizeOfSparseFile()
{
    // Also: a directory is found by the size lookup, yet does not count as a file.
    QVERIFY(!FileExists(m_dir.path()));
    // What size a directory reports depends on the file system, so only the lower bound can be
    // checked.
    QVERIFY(FileSizeBytes(m_dir.path()) >= 0);
    QVERIFY(!FileExists(QString()));
    QCOMPARE(FileSizeBytes(QString()), qint64(-1));

    const QString big = path(u"sparse.bin"_s);
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 5,000,000,000 is more than 32 bits can hold: a size cut to 32 bits would come out as
    // 705,032,704. Growing the file by resize writes no data, so the test stays quick where sparse
    // files are supported.
    QVERIFY(file.resize(5000000000LL));
    file.close();
    QCOMPARE(FileSizeBytes(big), 5000000000LL);
    QVERIFY(FileExists(big));
    QVERIFY(file.remove());
}

void TestDigests::knownVectors_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<quint32>("crc32");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("sha1");

    // An empty file is not a missing one: its MD5 and SHA-1 are the hashes of zero bytes, not
    // empty strings.
    QTest::newRow("empty") << QByteArray() << 0u << u"d41d8cd98f00b204e9800998ecf8427e"_s
                           << u"da39a3ee5e6b4b0d3255bfef95601890afd80709"_s;
    // The CRC is given in decimal here; in hexadecimal it is 0xCBF43926.
    QTest::newRow("check string") << QByteArray("123456789") << 3421780262u
                                  << u"25f9e794323b453885f5181f1b624d0b"_s
                                  << u"f7c3bc1d808e04732adf679965ccc34ca7ae3441"_s;
    QTest::newRow("abc") << QByteArray("abc") << 0x352441C2u << u"900150983cd24fb0d6963f7d28e17f72"_s
                         << u"a9993e364706816aba3e25717850c26c9cd0d89d"_s;
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << 0x414FA339u
                         << u"9e107d9d372bb6826bd81d3542a419d6"_s
                         << u"2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"_s;
}

void TestDigests::knownVectors()
{
    QFETCH(QByteArray, contents);
    QFETCH(quint32, crc32);
    QFETCH(QString, md5);
    QFETCH(QString, sha1);

    const QString file = path(u"vector"_s);
    QVERIFY(WriteFile(file, contents));
    QCOMPARE(FileCrc32(file), crc32);
    QCOMPARE(FileMd5Hex(file), md5);
    QCOMPARE(FileSha1Hex(file), sha1);

    // The calls above ask for one digest each. This request asks for all three at once and fixes
    // the thread count, so both settings are tried even on these tiny files.
    DigestRequest all;
    all.crc32 = all.md5 = all.sha1 = true;
    for (const auto threads : {DigestRequest::Threads::One, DigestRequest::Threads::Two}) {
        all.threads = threads;
        const DigestResult result = ComputeDigests(file, all);
        QCOMPARE(result.crc32, crc32);
        QCOMPARE(result.md5Hex, md5);
        QCOMPARE(result.sha1Hex, sha1);
    }
}

void TestDigests::oneAndTwoThreadsAgree_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("crc32");
    QTest::addColumn<bool>("md5");
    QTest::addColumn<bool>("sha1");

    constexpr qint64 MiB = 1 << 20;
    QTest::newRow("one byte") << qint64(1) << true << true << true;
    // The largest size still below the threshold, where Auto and a fixed thread count must agree
    // as well.
    QTest::newRow("just under the threshold") << ParallelDigestThreshold - 1 << true << true << true;
    QTest::newRow("100 KiB") << qint64(100 * 1024) << true << true << true;
    QTest::newRow("exactly one block") << MiB << true << true << true;
    // Eight times the size of the row before. The next row goes one MiB further and adds 12,345
    // bytes, so its last piece is a partial one.
    QTest::newRow("ring filled exactly") << 8 * MiB << true << true << true;
    QTest::newRow("ring wraps, odd tail") << 9 * MiB + 12345 << true << true << true;
    // These three rows leave out one digest each, and each of the three digests is left out once.
    // The 7 extra bytes again make an uneven end.
    QTest::newRow("MD5 and CRC only") << 3 * MiB + 7 << true << true << false;
    QTest::newRow("MD5 and SHA-1 only") << 3 * MiB + 7 << false << true << true;
    QTest::newRow("SHA-1 and CRC only") << 3 * MiB + 7 << true << false << true;
}

void TestDigests::oneAndTwoThreadsAgree()
{
    QFETCH(qint64, size);
    QFETCH(bool, crc32);
    QFETCH(bool, md5);
    QFETCH(bool, sha1);

    const QByteArray contents = PatternBytes(size);
    const QString file = path(u"pattern.bin"_s);
    QVERIFY(WriteFile(file, contents));

    DigestRequest request;
    request.crc32 = crc32;
    request.md5 = md5;
    request.sha1 = sha1;
    for (const auto threads :
         {DigestRequest::Threads::One, DigestRequest::Threads::Two, DigestRequest::Threads::Auto}) {
        request.threads = threads;
        const DigestResult result = ComputeDigests(file, request);
        // A digest that was not asked for must come back as 0 or empty, however many threads ran.
        QCOMPARE(result.crc32, crc32 ? ReferenceCrc32(contents) : 0u);
        QCOMPARE(result.md5Hex, md5 ? ReferenceHex(contents, QCryptographicHash::Md5) : QString());
        QCOMPARE(result.sha1Hex, sha1 ? ReferenceHex(contents, QCryptographicHash::Sha1) : QString());
    }
}

void TestDigests::requestForNothingOpensNothing()
{
    // Nothing is asked for, so not even a missing file is an error.
    const DigestResult result = ComputeDigests(path(u"gone"_s), DigestRequest{});
    QCOMPARE(result.crc32, 0u);
    QVERIFY(result.md5Hex.isEmpty());
    QVERIFY(result.sha1Hex.isEmpty());
}

void TestDigests::pathIsTakenAsItIs()
{
    // Blanks at the ends of a name belong to it on Linux: never hash the file without them.
    const QString padded = path(u" photo.jpg "_s);
    const QString plain = path(u"photo.jpg"_s);
    QVERIFY(WriteFile(padded, "padded"));
    // Both files exist with different contents, so a trimmed path would not fail: it would quietly
    // give the digests of "plain".
    QVERIFY(WriteFile(plain, "plain"));
    QCOMPARE(FileMd5Hex(padded), ReferenceHex("padded", QCryptographicHash::Md5));
    QCOMPARE(FileSha1Hex(padded), ReferenceHex("padded", QCryptographicHash::Sha1));
    QCOMPARE(FileCrc32(padded), ReferenceCrc32("padded"));

    // Only the padded name exists: the plain one must not be found through it.
    const QString lonely = path(u" lonely.txt"_s);
    QVERIFY(WriteFile(lonely, "x"));
    // A missing file gives empty MD5 and SHA-1. The CRC is not asked for because it would throw.
    QVERIFY(FileMd5Hex(path(u"lonely.txt"_s)).isEmpty());
    QVERIFY(FileSha1Hex(path(u"lonely.txt"_s)).isEmpty());
}

void TestDigests::nameThatIsNotUtf8()
{
    // A single byte E9 followed by a dot is not valid UTF-8. The hex escape ends at the dot, which
    // is no hex digit.
    const QByteArray name = FsEncode(m_dir.path()) + "/caf\xE9.txt";
    // QDir cannot list such a name, so the temporary directory would stay behind.
    const auto removeFile = qScopeGuard([&] { ::unlink(name.constData()); });
    // The guard is in place before the file exists, so a check that returns early still removes
    // it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "abc", 3), ssize_t(3));
    ::close(fd);

    // The decoded name must lead back to exactly these bytes, or the checks below would look at a
    // different file and not find it.
    const QString decoded = FsDecode(name);
    QVERIFY(FileExists(decoded));
    QCOMPARE(FileSizeBytes(decoded), qint64(3));
    QCOMPARE(FileMd5Hex(decoded), u"900150983cd24fb0d6963f7d28e17f72"_s);
}

void TestDigests::failures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("expected"); // CRC-32, MD5, SHA-1

    const QString gone = path(u"gone.txt"_s);
    const QString folder = path(u"folder.d"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString noSuchFile = SystemMessage(ENOENT);
    // A missing file or a directory is no file: MD5 and SHA-1 are empty, the CRC fails.
    QTest::newRow("missing") << gone
                             << QStringList{u"error: "_s + gone + u": "_s + noSuchFile, {}, {}};
    // FileExists turns the directory away before MD5 and SHA-1 open anything; the CRC has no such
    // check and meets EISDIR.
    QTest::newRow("directory")
        << folder << QStringList{u"error: "_s + folder + u": "_s + SystemMessage(EISDIR), {}, {}};
    // Reading this regular-looking file fails at offset 0, also for root.
    const QString ioError = u"error: /proc/self/mem: "_s + SystemMessage(EIO);
    // This path counts as an existing file, so all three digests get as far as reading and report
    // the same error.
    QTest::newRow("read error") << u"/proc/self/mem"_s << QStringList{ioError, ioError, ioError};
}

void TestDigests::failures()
{
    QFETCH(QString, target);
    QFETCH(QStringList, expected);
    QCOMPARE(AllThreeOutcomes(target), expected);
}

void TestDigests::namedPipeNeverBlocks()
{
    const QString pipe = path(u"digest.pipe"_s);
    QVERIFY(MakeFifo(pipe));
    // The pipe exists, so MD5 and SHA-1 must report the error too, not give an empty string.
    // Opening a pipe for reading would normally wait for a writer.
    const QString expected = u"error: "_s + pipe + u": Not a regular file"_s;
    const QString outcomes = WithoutBlockingOn(pipe, [&] { return AllThreeOutcomes(pipe).join(u'|'); });
    QCOMPARE(outcomes, QStringList({expected, expected, expected}).join(u'|'));
}

void TestDigests::readErrorOnTwoThreadsLeavesHelperUsable()
{
    DigestRequest all;
    all.crc32 = all.md5 = all.sha1 = true;
    all.threads = DigestRequest::Threads::Two;
    QCOMPARE(Outcome([&] { return ComputeDigests(u"/proc/self/mem"_s, all).md5Hex; }),
             u"error: /proc/self/mem: "_s + SystemMessage(EIO));

    // The same two-thread request must now succeed. A helper still waiting, or still holding the
    // old error, would hang or spoil this second run. The size is two MiB and 3 bytes, so it ends
    // in a partial piece.
    const QByteArray contents = PatternBytes(2 * 1024 * 1024 + 3);
    QVERIFY(WriteFile(path(u"after.bin"_s), contents));
    const DigestResult result = ComputeDigests(path(u"after.bin"_s), all);
    QCOMPARE(result.crc32, ReferenceCrc32(contents));
    QCOMPARE(result.md5Hex, ReferenceHex(contents, QCryptographicHash::Md5));
    QCOMPARE(result.sha1Hex, ReferenceHex(contents, QCryptographicHash::Sha1));
}

void TestDigests::unreadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = MakeUnreadableFile(dir.path(), u"locked.txt"_s, "secret");
    QVERIFY(!locked.isEmpty());

    QStringList outcomes;
    // Root may read a file whatever its mode, so the digests have to be taken without root's
    // rights for the mode to matter.
    if (!RunUnprivileged([&] { return AllThreeOutcomes(locked); }, outcomes))
        QSKIP("Running as root and unable to give root up, so every file is readable here");
    // The file can still be looked at, only not opened, so MD5 and SHA-1 fail here where a missing
    // file would leave them empty.
    const QString denied = u"error: "_s + locked + u": "_s + SystemMessage(EACCES);
    QCOMPARE(outcomes, QStringList({denied, denied, denied}));
}

QTEST_GUILESS_MAIN(TestDigests)
#include "tst_digests.moc"
