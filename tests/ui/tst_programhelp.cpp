// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// tessellon --help and --version, run as the user runs them.
class TestProgramHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsAndExits_data();
    void printsAndExits();
};

void TestProgramHelp::printsAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("expectedStart");

    QTest::newRow("--help") << QStringList{u"--help"_s} << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
    QTest::newRow("-h") << QStringList{u"-h"_s} << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
    QTest::newRow("--version") << QStringList{u"--version"_s} << QByteArray("tessellon " TESSELLON_VERSION "\n");
    // As tessellon-run takes them: never a task file named "-v".
    QTest::newRow("-v") << QStringList{u"-v"_s} << QByteArray("tessellon " TESSELLON_VERSION "\n");
    QTest::newRow("--help before a task") << QStringList{u"--help"_s, u"job.tsl"_s}
                                          << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
}

void TestProgramHelp::printsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, expectedStart);

    QProcess process;
    // No platform that Qt could open: the program must answer before it needs one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"no-such-platform"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_EXE), arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY2(out.startsWith(expectedStart), out.constData());
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestProgramHelp)
#include "tst_programhelp.moc"
