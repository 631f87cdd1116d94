// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rules after the mask: the panel beside the mask, driven by keyboard.

#include "FailureColour.h"
#include "RulesPanel.h"
#include "uMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

// Drives the rules panel both inside the main window and on its own. One test types and sets
// values in the panel and reads them back from the window's job, another hands a job to a bare
// panel and expects the same rules back without an edit being reported, and the last changes the
// palette around a rejected suffix. Child widgets are found by object name, so renaming one in the
// panel breaks these tests.
class TestRulesPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editsReachTheJob();
    void opensForAJobWithRules();
    void badSuffixReadsOnEveryTheme();
};

void TestRulesPanel::editsReachTheJob()
{
    TfrmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* panel = window.findChild<RulesPanel*>(u"grpRules"_s);
    QVERIFY(panel);
    QVERIFY(!panel->isVisible());
    // Opened from the keyboard, by the button beside the mask.
    QToolButton* opener = panel->opener();
    // The key click goes straight to the button; the focus is set first to match how a keyboard
    // user arrives there.
    opener->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opener, Qt::Key_Space);
    QTRY_VERIFY(panel->isVisible());

    auto* add = panel->findChild<QPushButton*>(u"btnAddRule"_s);
    QTest::keyClick(add, Qt::Key_Space);
    auto* table = panel->findChild<QTableView*>(u"tvRules"_s);
    // Adding a rule must open a cell editor inside the table and give it the focus. The keys below
    // go to whatever widget has the focus, so typing before that would miss the cell.
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget())
                && table->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), u"IMG_"_s);
    // Return commits the editor's text to the rule.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.job().ReplaceRules.size(), 1);
    // The rule itself must exist at once, while its text may arrive a little later through the
    // event loop.
    QTRY_COMPARE(window.job().ReplaceRules.first().Find, u"IMG_"_s);
    QVERIFY(window.job().Modified);

    panel->findChild<QComboBox*>(u"cbExtensionCase"_s)->setCurrentIndex(1);
    panel->findChild<QSpinBox*>(u"seCounterWidth"_s)->setValue(6);
    panel->findChild<QComboBox*>(u"cbOnConflict"_s)->setCurrentIndex(1);
    QCOMPARE(window.job().ExtensionCase, LetterCase::Lower);
    QCOMPARE(window.job().CounterWidth, 6);
    QCOMPARE(window.job().OnConflict, ConflictPolicy::Number);
    // The width cannot go past 12; a suffix without %n is not taken.
    panel->findChild<QSpinBox*>(u"seCounterWidth"_s)->setValue(13);
    QCOMPARE(window.job().CounterWidth, 12);
    auto* suffix = panel->findChild<QLineEdit*>(u"edConflictSuffix"_s);
    suffix->setText(u"-copy"_s);
    // The job keeps the last good suffix while the field shows the bad one.
    QCOMPARE(window.job().ConflictSuffix, u"-%n"_s);
    suffix->setText(u" (%n)"_s);
    QCOMPARE(window.job().ConflictSuffix, u" (%n)"_s);
}

void TestRulesPanel::opensForAJobWithRules()
{
    RulesPanel panel;
    // Attached before showRules, so that any signal sent while the fields are being filled is
    // counted.
    QSignalSpy edited(&panel, &RulesPanel::edited);
    Job job;
    job.ReplaceRules = {ReplaceRule{u"a"_s, u"b"_s, true, false, true}};
    job.NameCase = LetterCase::Sentence;
    job.NumberingOrder = CounterOrder::Taken;
    job.CounterStep = 5;
    panel.showRules(job);
    // Showing a job that has rules also opens the panel, which the checked button tells.
    QVERIFY(panel.opener()->isChecked());
    QVERIFY(edited.isEmpty());
    QVERIFY(SameRulesAfterMask(panel.rules(), job));
}

void TestRulesPanel::badSuffixReadsOnEveryTheme()
{
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));

    // The window that holds the panel brings the theme.
    QWidget window;
    window.setPalette(light);
    // Owned by the window and never shown; palette changes still reach it as a child.
    auto* panel = new RulesPanel(&window);
    auto* suffix = panel->findChild<QLineEdit*>(u"edConflictSuffix"_s);
    QVERIFY(suffix);
    suffix->setText(u"-copy"_s);
    // The theme may change while the bad suffix is shown: the mark follows it.
    for (const QPalette& theme : {light, dark}) {
        window.setPalette(theme);
        const QPalette shown = suffix->palette();
        // Only the text colour marks the error: the background stays the theme's.
        QCOMPARE(shown.color(QPalette::Base), theme.color(QPalette::Base));
        QVERIFY(shown.color(QPalette::Text) != theme.color(QPalette::Text));
        // Measured against the background actually in use, so a red fixed for the light theme
        // could fail on the dark one.
        QVERIFY2(ContrastRatio(shown.color(QPalette::Text), shown.color(QPalette::Base)) >= 4.5,
                 qPrintable(shown.color(QPalette::Text).name()));
    }
    // Put right, it is plain again.
    suffix->setText(u"-%n"_s);
    // The loop ended on the dark theme, so its text colour is the one to return to.
    QCOMPARE(suffix->palette().color(QPalette::Text), dark.color(QPalette::Text));
}

QTEST_MAIN(TestRulesPanel)
#include "tst_rulespanel.moc"
