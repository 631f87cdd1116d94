// SPDX-License-Identifier: GPL-3.0-or-later
// The window's rules after the mask, driven through the app layer: the replace rules
// table, the document taking the rules, the preview saying why a rule cannot be used
// and Start Job refusing with the same words.

#include "JobDocument.h"
#include "LogModel.h"
#include "PreviewModel.h"
#include "ReplaceRulesModel.h"
#include "ScriptedPrompts.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reduces the table to its Find texts in row order, so one list comparison shows both which rules
// are there and where they stand after a move or a removal.
QStringList Finds(const ReplaceRulesModel& model)
{
    QStringList finds;
    for (const ReplaceRule& rule : model.rules())
        finds.append(rule.Find);
    return finds;
}

} // namespace

class TestRulesModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editsAndMoves();
    void brokenPatternIsMarked_data();
    void brokenPatternIsMarked();
    void documentFollowsRules();
};

void TestRulesModel::editsAndMoves()
{
    ReplaceRulesModel model;
    // The spy is read only after the last step, so an edit that announced itself twice, or a
    // refused move that announced itself at all, would spoil the total of 12.
    QSignalSpy edited(&model, &ReplaceRulesModel::rulesEdited);
    for (const QString& find : {u"a"_s, u"b"_s, u"c"_s}) {
        const int row = model.addRule();
        QVERIFY(model.setData(model.index(row, ReplaceRulesModel::FindColumn), find, Qt::EditRole));
    }
    QCOMPARE(Finds(model), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QVERIFY(model.setData(model.index(1, ReplaceRulesModel::ReplaceColumn), u"x"_s, Qt::EditRole));
    QVERIFY(model.setData(model.index(1, ReplaceRulesModel::RegexColumn), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model.setData(model.index(1, ReplaceRulesModel::FirstOnlyColumn), Qt::Checked, Qt::CheckStateRole));
    // The fields are Find, Replace, regex, match case and first only, in that order: the two
    // switches set above are the third and the fifth, and the fourth was left alone.
    QCOMPARE(model.rules().at(1), (ReplaceRule{u"b"_s, u"x"_s, true, false, true}));
    QCOMPARE(model.data(model.index(1, ReplaceRulesModel::MatchCaseColumn), Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));

    // Rows 0 and 2 are the ends of a table of three. A move past an end returns false and emits
    // nothing.
    QVERIFY(!model.moveUp(0));
    QVERIFY(!model.moveDown(2));
    // A move swaps a row with its neighbour: a,b,c becomes a,c,b, then moving row 0 down gives
    // c,a,b, and removing row 1 takes out a.
    QVERIFY(model.moveUp(2));
    QCOMPARE(Finds(model), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    QVERIFY(model.moveDown(0));
    QCOMPARE(Finds(model), (QStringList{u"c"_s, u"a"_s, u"b"_s}));
    model.removeRule(1);
    QCOMPARE(Finds(model), (QStringList{u"c"_s, u"b"_s}));
    // Three adds, three finds, a replacement, two switches, two moves, a removal.
    QCOMPARE(edited.size(), 12);

    // Showing the document's rules announces no edit; an unchanged value neither.
    model.setRules({ReplaceRule{u"z"_s, {}, false, false, false}});
    // The return value says that the value was accepted, not that it changed: writing the same z
    // again returns true while the count stays at 12.
    QVERIFY(model.setData(model.index(0, ReplaceRulesModel::FindColumn), u"z"_s, Qt::EditRole));
    QCOMPARE(edited.size(), 12);
    QVERIFY(model.flags(model.index(0, ReplaceRulesModel::FindColumn)) & Qt::ItemIsEditable);
    QVERIFY(model.flags(model.index(0, ReplaceRulesModel::RegexColumn)) & Qt::ItemIsUserCheckable);
}

void TestRulesModel::brokenPatternIsMarked_data()
{
    QTest::addColumn<ReplaceRule>("rule");
    QTest::addColumn<QString>("problem");
    QTest::newRow("does not compile") << ReplaceRule{u"("_s, {}, true, false, false}
                                      << u"missing closing parenthesis at offset 1"_s;
    // The pattern compiles, but it has no group for \1, so this problem shows only when both
    // fields are looked at together.
    QTest::newRow("a group it lacks") << ReplaceRule{u"a"_s, u"\\1"_s, true, false, false}
                                      << u"the replacement refers to group \\1, which the expression does not have"_s;
    // With the regex switch off the same parenthesis is plain text, so no problem is expected.
    QTest::newRow("plain text") << ReplaceRule{u"("_s, {}, false, false, false} << QString();
}

void TestRulesModel::brokenPatternIsMarked()
{
    QFETCH(ReplaceRule, rule);
    QFETCH(QString, problem);
    ReplaceRulesModel model;
    model.setRules({rule});
    const QModelIndex find = model.index(0, ReplaceRulesModel::FindColumn);
    QCOMPARE(model.problem(0), problem);
    QCOMPARE(model.data(find, Qt::ToolTipRole).toString(), problem);
    QCOMPARE(model.data(find, Qt::ForegroundRole).isValid(), !problem.isEmpty());
    // The mark belongs to the Find cell even when the replacement is what is wrong, as in the
    // second data row.
    QVERIFY(!model.data(model.index(0, ReplaceRulesModel::ReplaceColumn), Qt::ForegroundRole).isValid());
}

void TestRulesModel::documentFollowsRules()
{
    QTemporaryDir tmp;
    QFile file(tmp.filePath(u"IMG_0042.JPG"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    ScriptedPrompts prompts;
    JobDocument document(prompts);
    document.setMask(u"%ofname%%oext%"_s);
    document.addEntries({MakeFileEntry(file.fileName())});

    // The table's edits reach the job, mark it changed, and the preview shows them.
    ReplaceRulesModel model;
    // The slot starts from the document's present job and changes only the replace rules, so the
    // extension case set further down survives the later edits in the table.
    QObject::connect(&model, &ReplaceRulesModel::rulesEdited, &document, [&] {
        Job rules = document.job();
        rules.ReplaceRules = model.rules();
        document.setRulesAfterMask(rules);
    });
    const int row = model.addRule();
    model.setData(model.index(row, ReplaceRulesModel::FindColumn), u"img_"_s, Qt::EditRole);
    Job rules = document.job();
    rules.ExtensionCase = LetterCase::Lower;
    document.setRulesAfterMask(rules);
    QVERIFY(document.job().Modified);
    QCOMPARE(document.job().ReplaceRules, model.rules());
    // The preview is made in the background. Its rows count only once it reports itself current;
    // read earlier, they could still belong to the previous rules.
    QTRY_VERIFY_WITH_TIMEOUT(document.preview()->current(), 10000);
    QCOMPARE(document.preview()->rowCount(), 1);
    QCOMPARE(document.preview()->data(document.preview()->index(0, PreviewModel::NewNameColumn), Qt::DisplayRole)
                 .toString(),
             u"0042.jpg"_s);

    // A broken pattern: the preview says why, and Start Job refuses with those words
    // before any question, running nothing.
    model.setData(model.index(row, ReplaceRulesModel::RegexColumn), Qt::Checked, Qt::CheckStateRole);
    model.setData(model.index(row, ReplaceRulesModel::FindColumn), u"(img"_s, Qt::EditRole);
    // The message counts rules from 1, so table row 0 is rule 1, and the offset 4 is the end of
    // the four characters of the pattern.
    const QString why = u"Replace rule 1, \"(img\": missing closing parenthesis at offset 4"_s;
    QTRY_VERIFY_WITH_TIMEOUT(document.preview()->current(), 10000);
    QCOMPARE(document.preview()->summary(), why);
    document.start();
    QCOMPARE(prompts.errors, QStringList{why});
    QVERIFY(prompts.asked.isEmpty());
    QVERIFY(!document.isRunning());
    QVERIFY(QFile::exists(file.fileName()));

    // New takes the rules away with the rest of the job.
    prompts.answers = {Prompts::Answer::No, Prompts::Answer::Yes};
    document.newJob();
    QVERIFY(SameRulesAfterMask(document.job(), Job()));
    QVERIFY(prompts.allUsed());
}

QTEST_GUILESS_MAIN(TestRulesModel)
#include "tst_rulesmodel.moc"
