// SPDX-License-Identifier: GPL-3.0-or-later
#include "FsName.h"
#include "RecentFiles.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Each test keeps its settings in an INI file of its own temporary directory, so the user's real
// list is neither read nor changed.
class TestRecentFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void remember_data();
    void remember();
    void forget();
};

void TestRecentFiles::remember_data()
{
    QTest::addColumn<QStringList>("remembered"); // oldest first
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("newest first") << QStringList{u"/a.tsl"_s, u"/b.tsl"_s}
                                  << QStringList{u"/b.tsl"_s, u"/a.tsl"_s};
    // A name given again moves up instead of being listed twice.
    QTest::newRow("again moves to the front")
        << QStringList{u"/a.tsl"_s, u"/b.tsl"_s, u"/a.tsl"_s}
        << QStringList{u"/a.tsl"_s, u"/b.tsl"_s};
    QTest::newRow("empty name ignored") << QStringList{u"/a.tsl"_s, QString()}
                                        << QStringList{u"/a.tsl"_s};
    QStringList many;
    QStringList newestEight;
    // Ten names go in, /1.tsl to /10.tsl. The expected list runs from 10 down to 3, so the two
    // oldest are dropped.
    for (int i = 1; i <= 10; ++i)
        many.append(u"/%1.tsl"_s.arg(i));
    for (int i = 10; i > 2; --i)
        newestEight.append(u"/%1.tsl"_s.arg(i));
    QTest::newRow("eight at most") << many << newestEight;
    // The lone byte E9 is not valid UTF-8. The name must come through the settings file unchanged,
    // or the file could not be opened again.
    const QString odd = FsDecode(QByteArray("/caf\xE9.tsl"));
    QTest::newRow("name that is not UTF-8") << QStringList{odd} << QStringList{odd};
    // The test runs in its own build folder: a relative name is taken from there.
    const QString here = QDir::currentPath();
    QTest::newRow("relative name made absolute")
        << QStringList{u"jobs/a.tsl"_s} << QStringList{here + u"/jobs/a.tsl"_s};
    // All three names lead to one absolute path, so they are compared after being made absolute
    // and tidied.
    QTest::newRow("same file by two names, once")
        << QStringList{here + u"/a.tsl"_s, u"a.tsl"_s, u"./a.tsl"_s} << QStringList{here + u"/a.tsl"_s};
}

void TestRecentFiles::remember()
{
    QFETCH(QStringList, remembered);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"settings.ini"_s);
    {
        // The inner block ends the object's life, which writes the settings to disk before the
        // file is opened again.
        QSettings settings(file, QSettings::IniFormat);
        for (const QString& path : remembered)
            RememberTaskFile(settings, path);
    }
    // Read back from the file, as the next start of the program does.
    const QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(RecentTaskFiles(settings), listed);
}

void TestRecentFiles::forget()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
    for (const QString& path : {u"/a.tsl"_s, u"/gone.tsl"_s, u"/b.tsl"_s})
        RememberTaskFile(settings, path);
    // Taken from the middle, to show that the others keep their order.
    ForgetTaskFile(settings, u"/gone.tsl"_s);
    // A name that was never remembered changes nothing.
    ForgetTaskFile(settings, u"/never.tsl"_s);
    QCOMPARE(RecentTaskFiles(settings), (QStringList{u"/b.tsl"_s, u"/a.tsl"_s}));
}

// No display is needed, as only settings and paths are involved.
QTEST_GUILESS_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
