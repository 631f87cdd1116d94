// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// tessellon --help and --version, run as the user runs them, in the user's language.
class TestProgramHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsAndExits_data();
    void printsAndExits();
};

// Each row holds the arguments, the language variables as NAME=value strings and the bytes that
// standard output must begin with.
void TestProgramHelp::printsAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<QByteArray>("expectedStart");

    // Rows name every language variable they want, since the run starts with none of the four set.
    const QStringList c{u"LANG=C"_s};
    const QStringList german{u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=de"_s};
    QTest::newRow("--help") << QStringList{u"--help"_s} << c << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
    QTest::newRow("-h") << QStringList{u"-h"_s} << c << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
    QTest::newRow("--version") << QStringList{u"--version"_s} << c << QByteArray("tessellon " TESSELLON_VERSION "\n");
    // As tessellon-run takes them: never a task file named "-v".
    QTest::newRow("-v") << QStringList{u"-v"_s} << c << QByteArray("tessellon " TESSELLON_VERSION "\n");
    // No job.tsl is created here: the usage text must come whatever follows --help.
    QTest::newRow("--help before a task") << QStringList{u"--help"_s, u"job.tsl"_s} << c
                                          << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
    QTest::newRow("--help in German") << QStringList{u"--help"_s} << german
                                      << QByteArray("Aufruf: tessellon [AUFGABE.tsl [go]]\n");
    // Without LANGUAGE the choice must come from LANG alone. The Â is compared as its UTF-8 bytes.
    QTest::newRow("--help in French") << QStringList{u"--help"_s} << QStringList{u"LANG=fr_FR.UTF-8"_s}
                                      << QByteArray("Utilisation : tessellon [TÂCHE.tsl [go]]\n");
    // As gettext has it: a script's LC_ALL=C wins over the user's LANGUAGE.
    QTest::newRow("--help under LC_ALL=C")
        << QStringList{u"--help"_s} << QStringList{u"LC_ALL=C"_s, u"LANG=de_DE.UTF-8"_s, u"LANGUAGE=de"_s}
        << QByteArray("Usage: tessellon [TASK.tsl [go]]\n");
    // The version line stays the same in every language.
    QTest::newRow("-v in German") << QStringList{u"-v"_s} << german
                                  << QByteArray("tessellon " TESSELLON_VERSION "\n");
}

void TestProgramHelp::printsAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, language);
    QFETCH(QByteArray, expectedStart);

    QProcess process;
    // No platform that Qt could open: the program must answer before it needs one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"no-such-platform"_s);
    // With the display variables gone as well, the result does not depend on the desktop the tests
    // run in.
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    // The tester's own language settings must go before the row's are added, or an inherited
    // LC_ALL could override the row's LANG.
    for (const QString& name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s, u"LANGUAGE"_s})
        environment.remove(name);
    // Splits at the first equals sign: "LANG=de_DE.UTF-8" gives the name LANG and the value
    // de_DE.UTF-8.
    for (const QString& assignment : language)
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TESSELLON_EXE), arguments);
    // False after 30 seconds, and also when the program could not be started.
    QVERIFY(process.waitForFinished(30000));
    // Checked before the exit code, which means something only after a normal exit.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    // Only the start is compared, so text may follow it; a failure prints the whole output.
    QVERIFY2(out.startsWith(expectedStart), out.constData());
    // A complaint about the unusable platform would show up here, even with the right text on
    // standard output.
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestProgramHelp)
#include "tst_programhelp.moc"
