// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawFs.h"
#include "SettingsPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// CTest points XDG_CONFIG_HOME at a folder of this test's own.
class TestSettingsPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void movesTheOldFileOnce_data();
    void movesTheOldFileOnce();

private:
    QString m_home;
};

void TestSettingsPlace::init()
{
    m_home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(m_home.startsWith(QDir::cleanPath(QStringLiteral(TESSELLON_CONFIG_HOME))));
    RawFs::RemoveTree(m_home);
    QVERIFY(QDir().mkpath(m_home));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(u"Tessellon"_s);
}

void TestSettingsPlace::movesTheOldFileOnce_data()
{
    QTest::addColumn<QByteArray>("old");  // empty: no file at the old place
    QTest::addColumn<QByteArray>("now");  // empty: none at the new place
    QTest::addColumn<QByteArray>("after"); // at the new place afterwards

    QTest::newRow("old file moves") << QByteArray("[General]\nrecentTaskFiles=/a.tsl\n") << QByteArray()
                                    << QByteArray("[General]\nrecentTaskFiles=/a.tsl\n");
    QTest::newRow("new file wins") << QByteArray("[General]\nx=old\n") << QByteArray("[General]\nx=new\n")
                                   << QByteArray("[General]\nx=new\n");
    QTest::newRow("nothing to move") << QByteArray() << QByteArray() << QByteArray();
}

void TestSettingsPlace::movesTheOldFileOnce()
{
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, now);
    QFETCH(QByteArray, after);
    const QString oldFile = m_home + u"/Unknown Organization/Tessellon.conf"_s;
    const QString newFile = m_home + u"/tessellon/Tessellon.conf"_s;
    if (!old.isEmpty()) {
        QVERIFY(QDir().mkpath(m_home + u"/Unknown Organization"_s));
        QVERIFY(RawFs::WriteFile(oldFile, old));
    }
    if (!now.isEmpty()) {
        QVERIFY(QDir().mkpath(m_home + u"/tessellon"_s));
        QVERIFY(RawFs::WriteFile(newFile, now));
    }

    UseOwnSettingsPlace();
    QCOMPARE(QSettings().fileName(), newFile);
    QCOMPARE(RawFs::Exists(newFile), !after.isEmpty());
    if (!after.isEmpty())
        QCOMPARE(RawFs::ReadAll(newFile), after);
    // Moved means gone from the old place, folder and all; a newer file leaves it be.
    QCOMPARE(RawFs::Exists(oldFile), !old.isEmpty() && !now.isEmpty());
    QCOMPARE(QDir(m_home + u"/Unknown Organization"_s).exists(), !old.isEmpty() && !now.isEmpty());
    if (!old.isEmpty() && now.isEmpty())
        QCOMPARE(QSettings().value(u"recentTaskFiles"_s).toString(), u"/a.tsl"_s);

    // A second start finds nothing more to do.
    UseOwnSettingsPlace();
    QCOMPARE(RawFs::Exists(newFile), !after.isEmpty());
}

QTEST_GUILESS_MAIN(TestSettingsPlace)
#include "tst_settingsplace.moc"
