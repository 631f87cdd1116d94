// SPDX-License-Identifier: GPL-3.0-or-later
#include "FsName.h"
#include "PathText.h"
#include "IoError.h"
#include "PendingFile.h"
#include "RawFs.h"
#include "TemporaryNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;


// Checks that content written through a PendingFile reaches its target only on commit, and that
// leftovers of ended processes are told apart from files still in use. The commit and discard
// tests list the whole directory afterwards, so a stray temporary fails them as surely as a wrong
// target does. The cleanup test builds on the naming test: it plants files under names that encode
// an owner, runs the cleanup once and compares everything that remains.
class TestPendingFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commitCreatesTarget_data();
    void commitCreatesTarget();
    void discardedLeavesNothing();
    void missingDirectoryThrows();
    void temporaryNamesTellTheirOwner();
    void staleTemporariesOfDeadOwnersGo();
};

// Covers the four combinations of an existing target and permission to replace. Only an existing
// target without permission is refused, and then the old contents must survive.
void TestPendingFile::commitCreatesTarget_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<bool>("committed");
    QTest::addColumn<QByteArray>("finalContents");
    QTest::newRow("new, no replace") << false << false << true << QByteArray("new");
    QTest::newRow("new, replace") << false << true << true << QByteArray("new");
    QTest::newRow("exists, no replace") << true << false << false << QByteArray("old");
    QTest::newRow("exists, replace") << true << true << true << QByteArray("new");
}

void TestPendingFile::commitCreatesTarget()
{
    QFETCH(bool, targetExists);
    QFETCH(bool, replace);
    QFETCH(bool, committed);
    QFETCH(QByteArray, finalContents);

    QTemporaryDir dir;
    // The byte 0xFF is never valid UTF-8, so the target also checks that such a name survives the
    // way from QString to the file system.
    const QString target = dir.filePath(u"t"_s) + FsDecode(QByteArray("\xFF")) + u".txt"_s;
    if (targetExists)
        QVERIFY(RawFs::WriteFile(target, "old"));
    {
        // The inner scope destroys the PendingFile before the directory is listed, so the checks
        // below see what is left after its destructor.
        PendingFile file(target);
        file.writeAll("new", 3);
        file.syncToDisk();
        // Cleared first, so that EEXIST below can only come from commit() and not from an earlier
        // call.
        errno = 0;
        QCOMPARE(file.commit(replace), committed);
        if (!committed)
            QCOMPARE(errno, EEXIST);
    }
    QCOMPARE(RawFs::ReadAll(target), finalContents);
    // The target must be the sole entry, after a refused commit as well: no temporary may stay
    // beside it.
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{NamePart(target)});
    // Removed through RawFs because Qt's own directory removal cannot handle the 0xFF in the name.
    RawFs::RemoveTree(dir.path());
}

void TestPendingFile::discardedLeavesNothing()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"never.txt"_s);
    {
        // Leaving the scope without commit() is what discards the file; the destructor has to
        // clean up.
        PendingFile file(target);
        file.writeAll("partial", 7);
    }
    QVERIFY(!QFile::exists(target));
    QVERIFY(RawFs::Entries(dir.path()).isEmpty());
}

void TestPendingFile::missingDirectoryThrows()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"missing/file.txt"_s);
    try {
        // The constructor itself must throw, before any write.
        PendingFile file(target);
        QFAIL("no exception");
    } catch (const IoError& e) {
        // The message has to begin with the path the caller asked for, so the user can recognise
        // it.
        QVERIFY2(e.message().startsWith(target + u": "_s), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(dir.filePath(u"missing"_s)));
}

void TestPendingFile::temporaryNamesTellTheirOwner()
{
    const TemporaryOwner self = ThisProcess();
    QCOMPARE(self.pid, qint64(::getpid()));
    QVERIFY(self.startTime != 0);
    // Besides this process, the owners take the fields to their limits: zeros, and the largest
    // value of each.
    for (const TemporaryOwner& owner : {self, TemporaryOwner{1, 0, 0}, TemporaryOwner{INT_MAX, ~quint64(0), ~0u}}) {
        const QByteArray name = TemporaryName(owner);
        QVERIFY2(name.startsWith(".tessellon-") && name.endsWith(".tmp"), name.constData());
        QCOMPARE(OwnerOfTemporary(name), std::optional<TemporaryOwner>(owner));
        // A second name for the same owner must differ, so one process can hold several
        // temporaries in a directory.
        QVERIFY(TemporaryName(owner) != name);
    }
    // Near misses, each wrong in one place, such as a word where the pid belongs, a "g" in the
    // third field, an empty last part or a suffix after ".tmp". A lax parser would let the cleanup
    // delete such files.
    for (const char* other : {".tessellon-hop-12-ab.tmp", ".tessellon-abc123.tmp", ".tessellon-1-2-0000000g-x.tmp",
                              ".tessellon-1-2-00000000-.tmp", ".tessellon-1-2-00000000-x.tmp.part", "a.tmp"})
        QVERIFY2(!OwnerOfTemporary(other), other);
}

// A run cleans its output directory of what killed runs left; it must never take a
// file that a running process still works on, nor anything else of ours.
void TestPendingFile::staleTemporariesOfDeadOwnersGo()
{
    const TemporaryOwner self = ThisProcess();
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    QVERIFY(child > 0);
    // Reaping the child matters: until then it is a zombie that still holds its pid and could pass
    // for running.
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    const qint64 dead = child;
    // Process 1 serves as a running process other than this one, so its start time must be
    // readable.
    const std::optional<quint64> initStart = ProcessStartTime(1);
    QVERIFY(initStart);

    struct Case
    {
        QByteArray name;
        bool stays;
    };
    // A running pid alone does not protect a file: a start time off by one means the pid now
    // belongs to another process, so the file goes. A start time of 0 counts as unknown, and then
    // the pid decides: the file of process 1 stays, that of the dead child goes.
    const QList<Case> cases{
        {TemporaryName({dead, 4242, self.host}), false},
        {TemporaryName({dead, 0, self.host}), false},
        {TemporaryName(self), true},
        {TemporaryName({self.pid, self.startTime + 1, self.host}), false},
        {TemporaryName({1, *initStart, self.host}), true},
        {TemporaryName({1, *initStart + 1, self.host}), false},
        {TemporaryName({1, 0, self.host}), true},
        {TemporaryName({dead, 4242, self.host + 1}), true}, // another machine's
        {".tessellon-hop-" + QByteArray::number(dead) + "-1.tmp", true},
        {".tessellon-abc123.tmp", true},
        {"photo.jpg", true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases)
        QVERIFY(RawFs::WriteFile(dir.filePath(FsDecode(c.name)), "copy"));
    // A directory and a symbolic link with dead owners' names must stay, since only regular files
    // are removed. The link points at the existing photo.jpg, so a check that followed it would
    // see a regular file and delete the link.
    const QByteArray deadDirectory = TemporaryName({dead, 1, self.host});
    QCOMPARE(::mkdir(FsEncode(dir.filePath(FsDecode(deadDirectory))).constData(), 0755), 0);
    const QByteArray deadLink = TemporaryName({dead, 2, self.host});
    QCOMPARE(::symlink("photo.jpg", FsEncode(dir.filePath(FsDecode(deadLink))).constData()), 0);

    RemoveStaleTemporaries(dir.path());

    QStringList expected{FsDecode(deadDirectory), FsDecode(deadLink)};
    for (const Case& c : cases) {
        if (c.stays)
            expected.append(FsDecode(c.name));
    }
    expected.sort();
    QCOMPARE(RawFs::Entries(dir.path()), expected);
}

QTEST_GUILESS_MAIN(TestPendingFile)
#include "tst_pendingfile.moc"
