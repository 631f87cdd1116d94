// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileOps.h"
#include "FsName.h"
#include "JobRun.h"
#include "PathText.h"
#include "RawFs.h"
#include "UniqueFd.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exercises file renaming and copying against real files in a temporary directory that is made
// anew for each test row. Renames go through RunRename, which wraps one path in a job and passes
// it to RunJob, except for one test that calls RenameNoReplace directly; copies call
// CopyFileKeepingTime by path or by open descriptor. The tests compare the reported result with
// the one expected and then look at what is left on disk, reading it back with the RawFs helpers.
// The last table checks IsSameFile, a helper defined here.
struct stat StatOf(const QString& path)
{
    // Zeroed because the result of stat is not looked at: for a path that cannot be read the
    // caller gets zeros, and a link count of 0 matches neither the 1 nor the 2 that
    // renameOntoHardLink accepts.
    struct stat st {};
    ::stat(FsEncode(path).constData(), &st);
    return st;
}

// One file renamed as every run renames: a File entry for source, its new name as the
// mask (relative to the source's directory), the overwrite switch as given. True when
// the run logged the rename.
bool RunRename(const QString& source, const QString& newName, bool overwrite)
{
    Job job;
    job.Mask = newName;
    job.Overwrite = overwrite;
    job.Entries = {JobEntry{u"File"_s, source, {}, {}}};
    bool renamed = false;
    RunHooks hooks;
    // The flag is or-ed with its old value, so a later log line without the text cannot reset it.
    hooks.log = [&](const QString& line) { renamed = renamed || line.contains(u"Renaming: "_s); };
    StopFlag stop;
    RunJob(job, stop, hooks);
    return renamed;
}

// Whether the two paths name one file: the same device and inode, links followed; two
// paths where nothing exists are the same when they are equal.
bool IsSameFile(const QString& first, const QString& second)
{
    // Neither struct needs an initial value, as the fields are read only after both stat calls
    // have returned 0.
    struct stat a;
    struct stat b;
    const bool firstExists = ::stat(FsEncode(first).constData(), &a) == 0;
    const bool secondExists = ::stat(FsEncode(second).constData(), &b) == 0;
    // Inode numbers are unique only within one file system, so the device has to match as well.
    if (firstExists && secondExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // With just one of the two present the answer is false. "missing" against "missing" gives
    // true, "missing" against "other" gives false.
    return !firstExists && !secondExists && first == second;
}

} // namespace

// Qt Test runs a slot once for each row its _data partner adds, and once if there is no partner.
// No state is kept in the class, so rows and tests do not depend on their order.
class TestFileOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rename_data();
    void rename();
    void renameNamesThatAreNotUtf8();
    void renameOntoHardLink_data();
    void renameOntoHardLink();

    void copy_data();
    void copy();
    void copyKeepsTimesAndMode();
    void copyLargeFile();
    void copyWhereTheKernelCannot();
    void copyRefusesWhatIsNotARegularFile();

    void sameFile_data();
    void sameFile();
};

// Layout of every row: "src" holds "new"; "dst" holds "old" when it exists.
void TestFileOps::rename_data()
{
    QTest::addColumn<QString>("destination"); // relative to the temporary directory
    QTest::addColumn<QString>("existing");    // "file", "dir" or empty: what is there first
    QTest::addColumn<bool>("sourceExists");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("renamed");
    // Not compared when a directory is in the way or the destination is empty, so those rows leave
    // it empty. "<missing>" is what the rows expect RawFs::ReadAll to give where no file exists.
    QTest::addColumn<QByteArray>("destinationAfter");

    QTest::newRow("new name") << u"dst"_s << QString() << true << false << true << QByteArray("new");
    QTest::newRow("new name, replace on") << u"dst"_s << QString() << true << true << true << QByteArray("new");
    QTest::newRow("exists, no replace") << u"dst"_s << u"file"_s << true << false << false << QByteArray("old");
    QTest::newRow("exists, replace") << u"dst"_s << u"file"_s << true << true << true << QByteArray("new");
    // The overwrite switch covers files only: a directory at the destination makes the rename fail
    // with the switch on or off.
    QTest::newRow("directory there, replace") << u"dst"_s << u"dir"_s << true << true << false << QByteArray();
    QTest::newRow("directory there, no replace") << u"dst"_s << u"dir"_s << true << false << false << QByteArray();
    QTest::newRow("into existing subdirectory") << u"sub/dst"_s << QString() << true << false << true
                                                << QByteArray("new");
    // Nothing creates "none", so the row also shows that a run does not make the missing directory
    // itself.
    QTest::newRow("into missing directory") << u"none/dst"_s << QString() << true << true << false
                                            << QByteArray("<missing>");
    // With delete-first the old destination would be gone although nothing was renamed.
    QTest::newRow("source missing, replace keeps destination")
        << u"dst"_s << u"file"_s << false << true << false << QByteArray("old");
    QTest::newRow("source missing") << u"dst"_s << QString() << false << false << false << QByteArray("<missing>");
    // A rename onto itself counts as renamed even with replace off. The existing column stays
    // empty here, because the file found at the destination is the source.
    QTest::newRow("onto its own path") << u"src"_s << QString() << true << false << true << QByteArray("new");
    QTest::newRow("onto its own path, replace") << u"src"_s << QString() << true << true << true << QByteArray("new");
    QTest::newRow("empty destination") << QString() << QString() << true << true << false << QByteArray();
}

void TestFileOps::rename()
{
    QFETCH(QString, destination);
    QFETCH(QString, existing);
    QFETCH(bool, sourceExists);
    QFETCH(bool, replace);
    QFETCH(bool, renamed);
    QFETCH(QByteArray, destinationAfter);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    const QString src = dir.filePath(u"src"_s);
    // An empty destination stays an empty string instead of becoming a path under dir, so the
    // isEmpty test further down can skip reading it back.
    const QString dst = destination.isEmpty() ? QString() : dir.filePath(destination);
    if (sourceExists)
        QVERIFY(RawFs::WriteFile(src, "new"));
    if (existing == u"file")
        QVERIFY(RawFs::WriteFile(dst, "old"));
    if (existing == u"dir") {
        QVERIFY(QDir().mkdir(dst));
        // A file inside lets the test see that the directory's content came through the refused
        // rename untouched.
        QVERIFY(RawFs::WriteFile(dst + u"/inside"_s, "kept"));
    }

    // The relative name is passed, not dst: the mask is taken from the source's directory, which
    // is dir itself, so "sub/dst" ends up at the path held in dst.
    QCOMPARE(RunRename(src, destination, replace), renamed);

    if (existing == u"dir") {
        QCOMPARE(RawFs::ReadAll(dst + u"/inside"_s), QByteArray("kept"));
    } else if (!dst.isEmpty()) {
        QCOMPARE(RawFs::ReadAll(dst), destinationAfter);
    }
    // For "exists, replace" renamed is true and the paths differ, so src must be gone. For "onto
    // its own path" renamed is true as well, but dst equals src, so the file must still be there.
    const bool sourceStays = sourceExists && (!renamed || dst == src);
    QCOMPARE(RawFs::Exists(src), sourceStays);
    if (sourceStays)
        QCOMPARE(RawFs::ReadAll(src), QByteArray("new"));
}

// The bytes FF and FE never occur in UTF-8, and the second name also holds a valid two-byte
// sequence beside the bad one. The names must survive FsDecode followed by FsEncode byte for byte,
// or the rename would look for a file that does not exist.
void TestFileOps::renameNamesThatAreNotUtf8()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(FsDecode(QByteArray("a\xFF.txt")));
    const QString dst = dir.filePath(FsDecode(QByteArray("b\xFE\xC3\xA9.txt")));
    QVERIFY(RawFs::WriteFile(src, "data"));
    QVERIFY(RenameNoReplace(FsEncode(src), FsEncode(dst)));
    // A single entry proves two things at once: the old name is gone and the new one was not
    // altered on the way.
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{NamePart(dst)});
    QCOMPARE(RawFs::ReadAll(dst), QByteArray("data"));
    // Removed with the raw helper because Qt's own clean-up works on QString names and may fail to
    // find a file whose name is not valid UTF-8.
    RawFs::RemoveTree(dir.path());
}

void TestFileOps::renameOntoHardLink_data()
{
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("renamed");
    // Without replace the existing name is enough to refuse, even though it leads to the very same
    // file.
    QTest::newRow("no replace") << false << false;
    QTest::newRow("replace") << true << true;
}

// A destination that is another name of the source: whatever the result, the file stays.
void TestFileOps::renameOntoHardLink()
{
    QFETCH(bool, replace);
    QFETCH(bool, renamed);
    QTemporaryDir dir;
    const QString src = dir.filePath(u"src"_s);
    const QString dst = dir.filePath(u"dst"_s);
    QVERIFY(RawFs::WriteFile(src, "one"));
    // From here on src and dst are two names of one inode with a link count of 2.
    QCOMPARE(::link(FsEncode(src).constData(), FsEncode(dst).constData()), 0);
    QCOMPARE(RunRename(src, u"dst"_s, replace), renamed);
    QCOMPARE(RawFs::ReadAll(dst), QByteArray("one"));
    // POSIX rename does nothing when both names are links to one file, so src may remain. The
    // count must then be 2, or 1 if src was removed; either way dst still holds the file.
    QCOMPARE(StatOf(dst).st_nlink, nlink_t(RawFs::Exists(src) ? 2 : 1));
}

void TestFileOps::copy_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("destinationExists");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QByteArray>("destinationAfter");
    // Names expected in "out" after the copy, which would reveal a leftover temporary file.
    QTest::addColumn<QStringList>("outEntries");

    QTest::newRow("new") << u"out/c.txt"_s << false << false << true << QByteArray("source")
                         << QStringList{u"c.txt"_s};
    QTest::newRow("exists, no replace") << u"out/c.txt"_s << true << false << false << QByteArray("old")
                                        << QStringList{u"c.txt"_s};
    QTest::newRow("exists, replace") << u"out/c.txt"_s << true << true << true << QByteArray("source")
                                     << QStringList{u"c.txt"_s};
    QTest::newRow("missing output directory") << u"none/c.txt"_s << false << true << false
                                              << QByteArray("<missing>") << QStringList{};
    // The trailing slash names the directory, not a file in it. The content column is not compared
    // for this row, since copy() skips reading a path that ends in a slash.
    QTest::newRow("onto the directory itself") << u"out/"_s << false << true << false << QByteArray("<missing>")
                                               << QStringList{};
}

void TestFileOps::copy()
{
    QFETCH(QString, destination);
    QFETCH(bool, destinationExists);
    QFETCH(bool, replace);
    QFETCH(bool, copied);
    QFETCH(QByteArray, destinationAfter);
    QFETCH(QStringList, outEntries);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"out"_s));
    const QString src = dir.filePath(u"s.txt"_s);
    const QString dst = dir.filePath(destination);
    QVERIFY(RawFs::WriteFile(src, "source"));
    if (destinationExists)
        QVERIFY(RawFs::WriteFile(dst, "old"));

    QCOMPARE(CopyFileKeepingTime(src, dst, replace), copied);
    if (!dst.endsWith(u'/'))
        QCOMPARE(RawFs::ReadAll(dst), destinationAfter);
    QCOMPARE(RawFs::ReadAll(src), QByteArray("source"));
    // Nothing half-written or temporary is left, and no directory was made.
    QCOMPARE(RawFs::Entries(dir.filePath(u"out"_s)), outEntries);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(RawFs::Entries(dir.path()), (QStringList{u"out"_s, u"s.txt"_s}));
}

void TestFileOps::copyKeepsTimesAndMode()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(FsDecode(QByteArray("s\xFF.txt")));
    const QString dst = dir.filePath(FsDecode(QByteArray("d\xFE.txt")));
    QVERIFY(RawFs::WriteFile(src, "timed"));
    // chmod is not filtered by the umask, unlike the mode given when a file is created, so the
    // source has exactly 0640 on any system.
    QCOMPARE(::chmod(FsEncode(src).constData(), 0640), 0);
    // utimensat takes the access time first and the modification time second. All four numbers
    // differ, so swapped times or dropped nanoseconds would show.
    const struct timespec times[2] = {{1000000000, 111111111}, {1234567890, 987654321}};
    QCOMPARE(::utimensat(AT_FDCWD, FsEncode(src).constData(), times, 0), 0);

    QVERIFY(CopyFileKeepingTime(src, dst, false));
    // Taken before ReadAll below, because reading dst could move its access time.
    const struct stat st = StatOf(dst);
    QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(1234567890));
    QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(987654321));
    // Reading the source may itself update its access time, so the value expected is the one it
    // had before the copy began.
    QCOMPARE(qint64(st.st_atim.tv_sec), qint64(1000000000));
    QCOMPARE(qint64(st.st_atim.tv_nsec), qint64(111111111));
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(RawFs::ReadAll(dst), QByteArray("timed"));
    RawFs::RemoveTree(dir.path());
}

void TestFileOps::copyLargeFile()
{
    QTemporaryDir dir;
    // 3145745 bytes: the odd 17 at the end force a short last piece for any usual block size. The
    // loop below writes each byte, so the buffer needs no initial content.
    QByteArray data(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The product alone repeats every 256 bytes; the shifted term changes every 512, so
    // neighbouring blocks differ. Byte 0 is 0 and byte 512 is 1, which exposes a block that was
    // swapped or written twice.
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 131) ^ (i >> 9));
    const QString src = dir.filePath(u"big"_s);
    QVERIFY(RawFs::WriteFile(src, data));
    QVERIFY(CopyFileKeepingTime(src, dir.filePath(u"copy"_s), true));
    QVERIFY(RawFs::ReadAll(dir.filePath(u"copy"_s)) == data);

    // One open source serves a second copy (a retry under another name) whole, and the
    // file copied is the one open even after its name is taken by another.
    const UniqueFd in(::open(FsEncode(src).constData(), O_RDONLY | O_CLOEXEC));
    QVERIFY(in.isOpen());
    QVERIFY(RawFs::WriteFile(dir.filePath(u"other"_s), "other"));
    // The name src now leads to the five bytes of "other", while the old file lives on through the
    // open descriptor. A copy that opened the name again would fail the comparison.
    QCOMPARE(::rename(FsEncode(dir.filePath(u"other"_s)).constData(), FsEncode(src).constData()), 0);
    // The first copy may leave the descriptor's read position at the end, so the second shows that
    // copying does not depend on where it stands.
    for (const QString& name : {u"again1"_s, u"again2"_s}) {
        Failure failure;
        QVERIFY(CopyFileKeepingTime(in.get(), AT_FDCWD, FsEncode(dir.filePath(name)), dir.filePath(name), false,
                                    failure));
        QVERIFY(RawFs::ReadAll(dir.filePath(name)) == data);
    }
}

// Files of /proc report no size, and the kernel's copy gives nothing for them: the
// copy must read them the plain way.
void TestFileOps::copyWhereTheKernelCannot()
{
    const QString src = u"/proc/version"_s;
    if (!RawFs::Exists(src))
        QSKIP("no /proc here");
    QTemporaryDir dir;
    const QString dst = dir.filePath(u"version"_s);
    QVERIFY(CopyFileKeepingTime(src, dst, false));
    const QByteArray expected = RawFs::ReadAll(src);
    // Without this an empty copy would equal an empty read and the test would pass for nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(RawFs::ReadAll(dst), expected);
}

void TestFileOps::copyRefusesWhatIsNotARegularFile()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"pipe"_s);
    QCOMPARE(::mkfifo(FsEncode(fifo).constData(), 0600), 0);
    // Would block for ever if the pipe were opened for a plain read.
    QVERIFY(!CopyFileKeepingTime(fifo, dir.filePath(u"a"_s), true));
    QVERIFY(!CopyFileKeepingTime(dir.path(), dir.filePath(u"b"_s), true));
    // Neither "a" nor "b" may appear, so a refused copy leaves no empty destination behind.
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{u"pipe"_s});
}

void TestFileOps::sameFile_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("one path") << u"f"_s << u"f"_s << true;
    // The system walks through "sub" to resolve the "..", so sameFile() has to create that
    // directory first.
    QTest::newRow("through another directory") << u"f"_s << u"sub/../f"_s << true;
    QTest::newRow("hard link") << u"f"_s << u"hard"_s << true;
    QTest::newRow("symbolic link") << u"f"_s << u"soft"_s << true;
    QTest::newRow("other file") << u"f"_s << u"g"_s << false;
    // Needs a file system that tells letter case apart; elsewhere "f" and "F" would be one file.
    QTest::newRow("letter case differs") << u"f"_s << u"F"_s << false;
    QTest::newRow("one missing") << u"f"_s << u"missing"_s << false;
    QTest::newRow("both missing, equal") << u"missing"_s << u"missing"_s << true;
    QTest::newRow("both missing, different") << u"missing"_s << u"other"_s << false;
}

void TestFileOps::sameFile()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"sub"_s));
    QVERIFY(RawFs::WriteFile(dir.filePath(u"f"_s), "f"));
    QVERIFY(RawFs::WriteFile(dir.filePath(u"F"_s), "F"));
    // Same content as "f", so comparing contents instead of identity would give the wrong answer
    // for this pair.
    QVERIFY(RawFs::WriteFile(dir.filePath(u"g"_s), "f"));
    QCOMPARE(::link(FsEncode(dir.filePath(u"f"_s)).constData(), FsEncode(dir.filePath(u"hard"_s)).constData()), 0);
    // The target is relative to the directory holding the link, so it resolves to the "f" beside
    // it and not to one in the working directory.
    QCOMPARE(::symlink("f", FsEncode(dir.filePath(u"soft"_s)).constData()), 0);
    QCOMPARE(IsSameFile(dir.filePath(first), dir.filePath(second)), same);
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_fileops.moc"
