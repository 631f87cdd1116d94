// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the file primitive under copies and saves with one system call failing, for
// every call it makes in turn, and checks after each that the target is whole and
// nothing is left behind.

#include "FaultHarness.h"
#include "FileOps.h"
#include "IoError.h"
#include "PathText.h"
#include "PendingFile.h"

#include <cstring>

#include <fcntl.h>

class TestFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { LoadFaultLibrary(); }

    void pendingFile_data();
    void pendingFile();
    void copyOverOldFileSyncsFirst();
    void copyFailureSaysWhatFailed_data();
    void copyFailureSaysWhatFailed();
};

void TestFaults::pendingFile_data()
{
    AddInjectionRows();
}

// The primitive under every copy and every save: a target that is either complete and
// new, or as it was, and nothing else in its directory.
void TestFaults::pendingFile()
{
    FETCH_INJECTION();
    const QByteArray oldData = Contents('o', 10000);
    const QByteArray newData = Contents('n', 300000);
    for (const bool targetExists : {false, true}) {
        for (const bool replace : {false, true}) {
            const QByteArray variant = QByteArray(targetExists ? "existing target" : "new target")
                + (replace ? ", replace" : ", keep");
            QTemporaryDir dir;
            const QString target = dir.filePath(u"t"_s + FsDecode(QByteArray("\xFF")) + u".bin"_s);
            auto prepare = [&] {
                RawFs::RemoveTree(dir.path());
                QDir().mkpath(dir.path());
                if (targetExists)
                    QVERIFY(RawFs::WriteFile(target, oldData));
            };
            struct Outcome
            {
                bool committed = false;
                QString error;
            };
            auto operation = [&] {
                Outcome outcome;
                try {
                    PendingFile file(target);
                    file.writeAll(newData.constData(), newData.size());
                    file.syncToDisk();
                    outcome.committed = file.commit(replace);
                    if (!outcome.committed)
                        outcome.error = QString::fromLocal8Bit(std::strerror(errno));
                } catch (const IoError& e) {
                    outcome.error = e.message();
                }
                return outcome;
            };
            auto check = [&](const Outcome& outcome, bool fired, long nth) {
                const QByteArray where = variant + ", call " + QByteArray::number(nth);
                const bool mayWrite = replace || !targetExists;
                const QByteArray now = RawFs::ReadAll(target);
                if (outcome.committed) {
                    QVERIFY2(mayWrite, where.constData());
                    QVERIFY2(now == newData, QByteArray(where + ": committed, but the target is not the new file").constData());
                } else {
                    QVERIFY2(now == (targetExists ? oldData : QByteArray("<missing>")),
                             QByteArray(where + ": failed, but the target changed").constData());
                    // Without a fault only "keep" on an existing target may fail.
                    QVERIFY2(fired || (targetExists && !replace),
                             QByteArray(where + ": failed without a fault: " + outcome.error.toUtf8()).constData());
                }
                const QStringList expected = RawFs::Exists(target) ? QStringList{NamePart(target)} : QStringList{};
                const QStringList extra = LeftoverNames(dir.path(), expected, injection, outcome.committed);
                QVERIFY2(extra.isEmpty(), QByteArray(where + ": left behind: " + extra.join(u", "_s).toUtf8()).constData());
            };
            ForEveryCall(injection, prepare, operation, check);
            RawFs::RemoveTree(dir.path());
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// Only a copy that replaces a file waits for the disk: a failing flush then fails the
// copy and keeps the old file; a copy under a new name makes no flush at all.
void TestFaults::copyOverOldFileSyncsFirst()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.bin"_s);
    const QString old = dir.filePath(u"old.bin"_s);
    QVERIFY(RawFs::WriteFile(source, Contents('n', 100000)));
    QVERIFY(RawFs::WriteFile(old, "old"));

    Arm(FaultSync, 1, EIO, true);
    const bool replaced = CopyFileKeepingTime(source, old, true);
    const bool copiedAnew = CopyFileKeepingTime(source, dir.filePath(u"new.bin"_s), true);
    long counted = 0;
    const bool fired = Disarm(&counted);
    QVERIFY(fired);
    QCOMPARE(counted, 1L);
    QVERIFY(!replaced);
    QCOMPARE(RawFs::ReadAll(old), QByteArray("old"));
    QVERIFY(copiedAnew);
    QCOMPARE(RawFs::ReadAll(dir.filePath(u"new.bin"_s)), Contents('n', 100000));
    QCOMPARE(RawFs::Entries(dir.path()), (QStringList{u"new.bin"_s, u"old.bin"_s, u"source.bin"_s}));
}

void TestFaults::copyFailureSaysWhatFailed_data()
{
    QTest::addColumn<unsigned>("family");
    QTest::addColumn<long>("nth");
    QTest::addColumn<int>("err");
    // The first open reads the source; the second makes the pending copy, which throws.
    QTest::newRow("the pending copy cannot be made") << unsigned(FaultOpen) << 2L << EACCES;
    QTest::newRow("the contents cannot be copied") << unsigned(FaultCopy) << 1L << ENOSPC;
}

// A failed copy names its destination with the error of the step that failed, however
// the pending file cleans up after it.
void TestFaults::copyFailureSaysWhatFailed()
{
    QFETCH(unsigned, family);
    QFETCH(long, nth);
    QFETCH(int, err);
    QTemporaryDir dir;
    const QString source = dir.filePath(u"source.bin"_s);
    const QString destination = dir.filePath(u"copy.bin"_s);
    QVERIFY(RawFs::WriteFile(source, Contents('n', 100000)));

    Failure failure;
    Arm(family, nth, err, false);
    const bool copied =
        CopyFileKeepingTime(source, AT_FDCWD, FsEncode(destination), destination, false, failure);
    QVERIFY(Disarm(nullptr));
    QVERIFY(!copied);
    QCOMPARE(failure.sentence(), destination + u": "_s + QString::fromLocal8Bit(std::strerror(err)));
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{u"source.bin"_s});
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
