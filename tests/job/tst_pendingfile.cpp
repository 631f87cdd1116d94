#include "FsName.h"
#include "PathText.h"
#include "IoError.h"
#include "PendingFile.h"
#include "RawFs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;


class TestPendingFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commitCreatesTarget_data();
    void commitCreatesTarget();
    void discardedLeavesNothing();
    void missingDirectoryThrows();
};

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
    const QString target = dir.filePath(u"t"_s) + FsDecode(QByteArray("\xFF")) + u".txt"_s;
    if (targetExists)
        QVERIFY(RawFs::WriteFile(target, "old"));
    {
        PendingFile file(target);
        file.writeAll("new", 3);
        file.syncToDisk();
        errno = 0;
        QCOMPARE(file.commit(replace), committed);
        if (!committed)
            QCOMPARE(errno, EEXIST);
    }
    QCOMPARE(RawFs::ReadAll(target), finalContents);
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{NamePart(target)});
    RawFs::RemoveTree(dir.path());
}

void TestPendingFile::discardedLeavesNothing()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"never.txt"_s);
    {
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
        PendingFile file(target);
        QFAIL("no exception");
    } catch (const IoError& e) {
        QVERIFY2(e.message().startsWith(target + u": "_s), qPrintable(e.message()));
    }
    QVERIFY(!QFile::exists(dir.filePath(u"missing"_s)));
}

QTEST_GUILESS_MAIN(TestPendingFile)
#include "tst_pendingfile.moc"
