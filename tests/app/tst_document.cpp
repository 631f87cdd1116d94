// SPDX-License-Identifier: GPL-3.0-or-later
#include "EntryListModel.h"
#include "JobDocument.h"
#include "JobRunner.h"
#include "LogModel.h"
#include "PreviewModel.h"
#include "RawFs.h"
#include "ScriptedPrompts.h"

#include <QDir>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

using Answer = Prompts::Answer;
using Answers = QList<Answer>;
using DocumentAction = std::function<void(JobDocument&)>;
// Makes the std::function type known to Qt's meta-type system, through which the test data columns
// carry these actions. The macro specialises a template in the global namespace, so it has to
// stand outside the unnamed namespace below.
Q_DECLARE_METATYPE(DocumentAction)

namespace {

// The tests compare the recorded conversation with these strings by equality, so a change of
// wording in the document has to be repeated here. The two dialog marks have to equal the ones
// ScriptedPrompts records.
const QString SaveFirst = u"File has changed, save first?"_s;
const QString Sure = u"Are you sure?"_s;
const QString SureClear = u"Are you sure, this will clear the files list?"_s;
const QString OpenDialog = u"<open>"_s;
const QString SaveDialog = u"<save>"_s;

// A job with every setting away from its default and one entry.
void FillJob(JobDocument& document)
{
    document.setMask(u"%ofname%_x"_s);
    document.setOutputEnabled(true);
    document.setOutputDirectory(u"/out"_s);
    // Overwrite starts as true and the output switch as false, so these are the values that
    // differ. newJob() relies on this when it looks for both to return to their starting state.
    document.setOverwrite(false);
    // newJob() expects this 7 to be there after the reset, while the mask, output settings and
    // entries go back to empty or default.
    document.setStartCount(7);
    document.addEntries({MakeFileEntry(u"/data/a.jpg"_s)});
}

// The answers begin with a Yes to the save-first question.
bool SavesFirst(const Answers& answers)
{
    // The emptiness test comes first because first() needs a non-empty list. Callers use the
    // result to decide whether a Save As name must be scripted, since a name left over fails
    // allUsed() just as one too few does.
    return !answers.isEmpty() && answers.first() == Answer::Yes;
}

// Keeps the order of the entries, so a comparison with the result also checks that nothing was
// rearranged.
QStringList Paths(const Job& job)
{
    QStringList paths;
    for (const JobEntry& entry : job.Entries)
        paths.append(entry.Path);
    return paths;
}

} // namespace

// Drives a JobDocument through its commands with no user present. A test scripts answers and file
// names in m_prompts, runs one command on a local document, then compares the questions asked, the
// errors, the files on disk and the job. The allUsed() check fails both when a prompt found no
// answer and when an answer was left over, so the scripts have to match the conversation exactly.
class TestDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not just once per test function, so
    // rows share neither files nor scripted answers.
    void init();
    void cleanup();

    void editsMarkModified_data();
    void editsMarkModified();
    void newJob_data();
    void newJob();
    void open_data();
    void open();
    void save_data();
    void save();
    void unchangedSaveKeepsTheFile();
    void deleteAndClear_data();
    void deleteAndClear();
    void close_data();
    void close();
    void cancelledSaveAs_data();
    void cancelledSaveAs();
    void commandLine_data();
    void commandLine();
    void commandLineAddsEntries();
    void commandsWaitForTheRun();
    void startAsksAboutConflicts_data();
    void startAsksAboutConflicts();

private:
    // Works only between init() and cleanup(). The _data functions run before init(), when m_dir
    // is null, which is why their tables hold bare names such as "task.tsl" and the tests turn
    // them into paths.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // A task file holding mask "%oext%", start count -5 and two entries.
    QString writeSourceTask();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Documents are given this object at construction and are locals of the test functions, so the
    // member outlives them. What setup steps record in it stays until a test clears it.
    ScriptedPrompts m_prompts;
};

void TestDocument::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The test object lives through the whole run, so questions, errors and unused answers of the
    // previous row would otherwise count in this one.
    m_prompts = ScriptedPrompts();
}

void TestDocument::cleanup()
{
    // The tree is removed while m_dir still exists to supply its path. The reset then leaves the
    // pointer null until the next init().
    RawFs::RemoveTree(m_dir->path());
    m_dir.reset();
}

QString TestDocument::writeSourceTask()
{
    // A separate script keeps this helper's Save As dialog out of m_prompts.asked, so callers can
    // compare the conversation of their own document without clearing anything.
    ScriptedPrompts prompts;
    JobDocument source(prompts);
    source.setMask(u"%oext%"_s);
    source.setStartCount(-5);
    // One path contains a space and the start count above is negative. open() expects both to come
    // back from the file unchanged, so they test the file format as well as the command.
    source.addEntries({MakeFileEntry(u"/data/a b.jpg"_s), MakeFileEntry(u"/data/c.png"_s)});
    const QString task = path(u"source.tsl"_s);
    prompts.saveNames = {task};
    source.saveAs();
    return task;
}

// Most setters appear twice: given a new value they must mark the job, given the value it already
// holds they must not. A default-constructed document starts with an empty mask, output off and
// overwrite on, which decides which value counts as new.
void TestDocument::editsMarkModified_data()
{
    QTest::addColumn<DocumentAction>("action");
    QTest::addColumn<bool>("modified");

    QTest::newRow("mask") << DocumentAction([](JobDocument& d) { d.setMask(u"x"_s); }) << true;
    QTest::newRow("mask as it was")
        << DocumentAction([](JobDocument& d) { d.setMask(QString()); }) << false;
    QTest::newRow("start count")
        << DocumentAction([](JobDocument& d) { d.setStartCount(-5); }) << false;
    QTest::newRow("output switched on")
        << DocumentAction([](JobDocument& d) { d.setOutputEnabled(true); }) << true;
    QTest::newRow("output switch as it was")
        << DocumentAction([](JobDocument& d) { d.setOutputEnabled(false); }) << false;
    QTest::newRow("overwrite off")
        << DocumentAction([](JobDocument& d) { d.setOverwrite(false); }) << true;
    QTest::newRow("overwrite as it was")
        << DocumentAction([](JobDocument& d) { d.setOverwrite(true); }) << false;
    QTest::newRow("output directory")
        << DocumentAction([](JobDocument& d) { d.setOutputDirectory(u"/o"_s); }) << true;
    QTest::newRow("entries added")
        << DocumentAction([](JobDocument& d) { d.addEntries({MakeFileEntry(u"/f"_s)}); }) << true;
    // An empty list changes nothing, so the flag must stay down even though the call is the same
    // one that marks the job in the row before.
    QTest::newRow("no entries added")
        << DocumentAction([](JobDocument& d) { d.addEntries({}); }) << false;
}

void TestDocument::editsMarkModified()
{
    QFETCH(DocumentAction, action);
    QFETCH(bool, modified);
    JobDocument document(m_prompts);
    // Without this check, a document that started out modified would pass the rows expecting true
    // whatever the action did.
    QVERIFY(!document.job().Modified);
    action(document);
    QCOMPARE(document.job().Modified, modified);
    QVERIFY(m_prompts.asked.isEmpty());
}

// An unmodified job is asked only the confirmation. A modified one is asked about saving first,
// and the confirmation follows unless the save was cancelled or failed. The rows cover each way
// out of both questions.
void TestDocument::newJob_data()
{
    QTest::addColumn<bool>("titled");   // saved to task.tsl before the command
    QTest::addColumn<bool>("modified"); // changed after that
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("saveName"); // for Save As: "" cancels, "dir" a directory
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("savedTo");
    QTest::addColumn<bool>("reset");

    QTest::newRow("unmodified, sure") << true << false << Answers{Answer::Yes} << QString()
                                      << QStringList{Sure} << QString() << true;
    QTest::newRow("unmodified, not sure") << true << false << Answers{Answer::No} << QString()
                                          << QStringList{Sure} << QString() << false;
    // Closing the box counts as consent here: only an explicit No keeps the job.
    QTest::newRow("unmodified, box closed") << true << false << Answers{Answer::Cancel}
                                            << QString() << QStringList{Sure} << QString() << true;
    QTest::newRow("save, sure") << true << true << Answers{Answer::Yes, Answer::Yes} << QString()
                                << QStringList{SaveFirst, Sure} << u"task.tsl"_s << true;
    QTest::newRow("save, not sure") << true << true << Answers{Answer::Yes, Answer::No}
                                    << QString() << QStringList{SaveFirst, Sure} << u"task.tsl"_s
                                    << false;
    QTest::newRow("no save, sure") << true << true << Answers{Answer::No, Answer::Yes} << QString()
                                   << QStringList{SaveFirst, Sure} << QString() << true;
    // Closing the save question acts like No: nothing is written, yet the command goes on to the
    // confirmation and the Yes there resets the job.
    QTest::newRow("save question closed") << true << true << Answers{Answer::Cancel, Answer::Yes}
                                          << QString() << QStringList{SaveFirst, Sure}
                                          << QString() << true;
    QTest::newRow("untitled, save as") << false << true << Answers{Answer::Yes, Answer::Yes}
                                       << u"other.tsl"_s
                                       << QStringList{SaveFirst, SaveDialog, Sure}
                                       << u"other.tsl"_s << true;
    // Cancelling the Save As that the user's own Yes opened keeps the job.
    QTest::newRow("untitled, save as cancelled")
        << false << true << Answers{Answer::Yes} << QString()
        << QStringList{SaveFirst, SaveDialog} << QString() << false;
    // The scripted name is an existing directory, so the save cannot succeed. The confirmation
    // must then not be asked, because going on would discard a job the user wanted to keep.
    QTest::newRow("untitled, save fails") << false << true << Answers{Answer::Yes} << u"dir"_s
                                          << QStringList{SaveFirst, SaveDialog} << QString()
                                          << false;
}

void TestDocument::newJob()
{
    QFETCH(bool, titled);
    QFETCH(bool, modified);
    QFETCH(Answers, answers);
    QFETCH(QString, saveName);
    QFETCH(QStringList, asked);
    QFETCH(QString, savedTo);
    QFETCH(bool, reset);

    QVERIFY(QDir().mkdir(path(u"dir"_s)));
    JobDocument document(m_prompts);
    FillJob(document);
    // Saving after FillJob gives the job a name and clears its modified state, which the rows with
    // modified false depend on. The dialog of this setup step is then wiped from the record so
    // that only the command's own questions are compared.
    if (titled) {
        m_prompts.saveNames = {path(u"task.tsl"_s)};
        document.saveAs();
        m_prompts.asked.clear();
    }
    // In untitled rows there is no such file, and the value is not looked at again.
    const QByteArray before = RawFs::ReadAll(path(u"task.tsl"_s));
    if (modified)
        document.addEntries({MakeFileEntry(u"/data/b.jpg"_s)});
    document.log()->append({u"a line"_s});
    // A copy, because the command changes the document's job and the branch for a kept job
    // compares against the state from before.
    const Job old = document.job();

    m_prompts.answers = answers;
    // A leading Yes means saving only when the job is modified; in the row "unmodified, sure" it
    // answers the confirmation. The untitled rows are modified ones, so the two conditions
    // together script a name exactly where a Save As dialog will open.
    if (!titled && SavesFirst(answers))
        m_prompts.saveNames = {saveName.isEmpty() ? QString() : path(saveName)};
    QSignalSpy replaced(&document, &JobDocument::settingsReplaced);
    document.newJob();
    QVERIFY(m_prompts.allUsed());
    QCOMPARE(m_prompts.asked, asked);
    QCOMPARE(m_prompts.errors.size(), saveName == u"dir"_s ? 1 : 0);

    // The entry added after the first save must show up as different bytes. A new file is checked
    // for the mask instead, and a titled row without a save must find the old bytes untouched.
    if (savedTo == u"task.tsl"_s)
        QVERIFY(RawFs::ReadAll(path(savedTo)) != before);
    else if (!savedTo.isEmpty())
        QVERIFY(RawFs::ReadAll(path(savedTo)).contains("Mask=%ofname%_x"));
    else if (titled)
        QCOMPARE(RawFs::ReadAll(path(u"task.tsl"_s)), before);

    const Job& job = document.job();
    QCOMPARE(replaced.size(), reset ? 1 : 0);
    if (reset) {
        QCOMPARE(job.TaskFileName, QString());
        QVERIFY(job.Entries.isEmpty());
        QCOMPARE(document.entries()->rowCount(), 0);
        QCOMPARE(job.Mask, QString());
        QVERIFY(!job.OutputEnabled);
        QCOMPARE(job.OutputDirectory, QString());
        QVERIFY(job.Overwrite);
        QCOMPARE(job.StartCount, 7);
        QVERIFY(document.log()->lines().isEmpty());
        // Emptying a mask that was set is a change like any other.
        QVERIFY(job.Modified);
    } else {
        QCOMPARE(job.Entries, old.Entries);
        QCOMPARE(job.Mask, old.Mask);
        QCOMPARE(document.log()->lines().size(), 1);
        // A save that went through clears the flag even if the confirmation is then refused. In
        // "save, not sure" the old flag is true but savedTo is task.tsl, so false is expected; in
        // "untitled, save as cancelled" nothing was saved, so it stays true.
        QCOMPARE(job.Modified, old.Modified && savedTo.isEmpty());
    }
}

// Opening asks for no confirmation: the file dialog itself is the chance to back out. A modified
// job still gets the save question first, and after a No or a completed save the open dialog
// follows.
void TestDocument::open_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("openName"); // source.tsl, missing.tsl, a directory "dir", "" cancels
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("open") << false << Answers{} << u"source.tsl"_s << QStringList{OpenDialog}
                          << true;
    QTest::newRow("cancel") << false << Answers{} << QString() << QStringList{OpenDialog} << false;
    QTest::newRow("missing file") << false << Answers{} << u"missing.tsl"_s
                                  << QStringList{OpenDialog} << false;
    QTest::newRow("modified, no save, open") << true << Answers{Answer::No} << u"source.tsl"_s
                                             << QStringList{SaveFirst, OpenDialog} << true;
    // The document has no file name yet, so the Yes leads through a Save As dialog before the open
    // dialog. Cancelling the latter must leave the job as just saved, under its new name.
    QTest::newRow("modified, save, cancel") << true << Answers{Answer::Yes} << QString()
                                            << QStringList{SaveFirst, SaveDialog, OpenDialog}
                                            << false;
    QTest::newRow("unreadable, job unchanged") << false << Answers{} << u"dir"_s
                                               << QStringList{OpenDialog} << false;
    QTest::newRow("unreadable, job changed") << true << Answers{Answer::No} << u"dir"_s
                                             << QStringList{SaveFirst, OpenDialog} << false;
}

void TestDocument::open()
{
    QFETCH(bool, modified);
    QFETCH(Answers, answers);
    QFETCH(QString, openName);
    QFETCH(QStringList, asked);
    QFETCH(bool, loaded);

    const QString source = writeSourceTask();
    QVERIFY(QDir().mkdir(path(u"dir"_s)));
    JobDocument document(m_prompts);
    if (modified)
        document.setMask(u"mine"_s);
    document.log()->append({u"a line"_s});
    m_prompts.answers = answers;
    if (SavesFirst(answers))
        m_prompts.saveNames = {path(u"mine.tsl"_s)};
    // Every row reaches the open dialog, so a name is scripted unconditionally; an empty one
    // stands for cancelling.
    m_prompts.openNames = {openName.isEmpty() ? QString() : path(openName)};
    QSignalSpy used(&document, &JobDocument::taskFileUsed);
    document.open();
    QVERIFY(m_prompts.allUsed());
    QCOMPARE(m_prompts.asked, asked);

    const Job& job = document.job();
    const bool unreadable = openName == u"dir"_s;
    // A file that does not exist is not reported through showError, while a directory in its place
    // is. Both count as not loaded, but only the second has already emptied the job.
    QCOMPARE(m_prompts.errors.size(), unreadable ? 1 : 0);
    if (loaded) {
        QCOMPARE(job.Mask, u"%oext%"_s);
        QCOMPARE(job.StartCount, -5);
        QCOMPARE(Paths(job), (QStringList{u"/data/a b.jpg"_s, u"/data/c.png"_s}));
        QCOMPARE(document.entries()->rowCount(), 2);
        QCOMPARE(job.TaskFileName, source);
        QVERIFY(!job.Modified);
        QVERIFY(document.log()->lines().isEmpty());
        QCOMPARE(used.last().at(0).toString(), source);
    } else if (unreadable) {
        // The job was emptied before the read failed: the state of that moment stays,
        // and a job that lost something counts as changed.
        QCOMPARE(job.TaskFileName, path(u"dir"_s));
        QCOMPARE(job.Mask, QString());
        // With the mask "mine" set beforehand, the emptying lost something and the flag is
        // expected to be true. A fresh document had nothing to lose, so it is expected to remain
        // unmodified.
        QCOMPARE(job.Modified, modified);
        QVERIFY(document.log()->lines().isEmpty());
    } else {
        QVERIFY(job.Entries.isEmpty());
        QCOMPARE(job.Mask, modified ? u"mine"_s : QString());
        QCOMPARE(document.log()->lines().size(), 1);
        if (SavesFirst(answers)) {
            QVERIFY(RawFs::Exists(path(u"mine.tsl"_s)));
            QCOMPARE(job.TaskFileName, path(u"mine.tsl"_s));
            QVERIFY(!job.Modified);
        }
    }
}

void TestDocument::save_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("saveName"); // "" cancels; "dir" is a directory
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("writtenTo");

    QTest::newRow("untitled save asks a name") << false << false << u"new.tsl"_s
                                               << QStringList{SaveDialog} << u"new.tsl"_s;
    QTest::newRow("untitled save cancelled") << false << false << QString()
                                             << QStringList{SaveDialog} << QString();
    QTest::newRow("titled save asks nothing") << true << false << QString() << QStringList{}
                                              << u"task.tsl"_s;
    QTest::newRow("save as another") << true << true << u"new.tsl"_s << QStringList{SaveDialog}
                                     << u"new.tsl"_s;
    QTest::newRow("save as cancelled") << true << true << QString() << QStringList{SaveDialog}
                                       << QString();
    QTest::newRow("save as onto a directory") << true << true << u"dir"_s
                                              << QStringList{SaveDialog} << QString();
}

void TestDocument::save()
{
    QFETCH(bool, titled);
    QFETCH(bool, saveAs);
    QFETCH(QString, saveName);
    QFETCH(QStringList, asked);
    QFETCH(QString, writtenTo);

    QVERIFY(QDir().mkdir(path(u"dir"_s)));
    JobDocument document(m_prompts);
    if (titled) {
        m_prompts.saveNames = {path(u"task.tsl"_s)};
        document.saveAs();
        m_prompts.asked.clear();
    }
    // Here the first save happens before FillJob, so the file holds an empty job and the document
    // is modified when the command runs. A cancelled or failed save must leave exactly these bytes
    // behind.
    const QByteArray before = RawFs::ReadAll(path(u"task.tsl"_s));
    FillJob(document);
    // An expected question means that the Save As dialog will open, so asked also decides whether
    // a name is scripted. The titled plain save gets none and would fail allUsed() if it asked.
    if (!asked.isEmpty())
        m_prompts.saveNames = {saveName.isEmpty() ? QString() : path(saveName)};
    // Created after the setup save, so that the signal for task.tsl is not counted and exactly one
    // is left for the command itself.
    QSignalSpy used(&document, &JobDocument::taskFileUsed);
    if (saveAs)
        document.saveAs();
    else
        document.save();
    QVERIFY(m_prompts.allUsed());
    QCOMPARE(m_prompts.asked, asked);

    const Job& job = document.job();
    if (!writtenTo.isEmpty()) {
        QVERIFY(RawFs::ReadAll(path(writtenTo)).contains("Mask=%ofname%_x"));
        QCOMPARE(job.TaskFileName, path(writtenTo));
        QVERIFY(!job.Modified);
        QCOMPARE(used.size(), 1);
    } else {
        QVERIFY(job.Modified);
        QCOMPARE(used.size(), 0);
        QCOMPARE(RawFs::ReadAll(path(u"task.tsl"_s)), before);
    }
    if (saveName == u"dir"_s) {
        // The failed save already names its target; the job stays modified.
        QCOMPARE(m_prompts.errors.size(), 1);
        QVERIFY2(m_prompts.errors.first().contains(path(u"dir"_s)),
                 qPrintable(m_prompts.errors.first()));
        QCOMPARE(job.TaskFileName, path(u"dir"_s));
    } else {
        QVERIFY(m_prompts.errors.isEmpty());
    }
}

void TestDocument::unchangedSaveKeepsTheFile()
{
    JobDocument document(m_prompts);
    FillJob(document);
    m_prompts.saveNames = {path(u"task.tsl"_s)};
    document.save();
    struct stat first;
    QCOMPARE(::stat(FsEncode(path(u"task.tsl"_s)).constData(), &first), 0);
    // The pause lets the clock move on, so that a rewrite would give the file a different
    // modification time. Without it, two writes in quick succession could carry the same time
    // stamp and pass unnoticed.
    QTest::qWait(20);
    // Only one name was scripted, and the first save used it. The document must now save under its
    // own name; a second dialog would be counted as unscripted and fail the last check.
    document.save();
    struct stat second;
    QCOMPARE(::stat(FsEncode(path(u"task.tsl"_s)).constData(), &second), 0);
    QCOMPARE(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    QCOMPARE(second.st_mtim.tv_sec, first.st_mtim.tv_sec);
    QVERIFY(m_prompts.allUsed());
}

void TestDocument::deleteAndClear_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<bool>("modified");

    const QStringList all{u"/0"_s, u"/1"_s, u"/2"_s, u"/3"_s};
    // The rows come unsorted and with a duplicate. Rows 3 and 1 must each go once, leaving /0 and
    // /2; removing 1 first without adjusting would move /3 to row 2, and acting on the second 3
    // would miss or hit the wrong entry.
    QTest::newRow("delete, yes") << false << QList<int>{3, 1, 3} << Answer::Yes
                                 << QStringList{u"/0"_s, u"/2"_s} << true;
    QTest::newRow("delete, box closed") << false << QList<int>{0, 1, 2} << Answer::Cancel
                                        << QStringList{u"/3"_s} << true;
    QTest::newRow("delete, no") << false << QList<int>{1} << Answer::No << all << false;
    // A confirmed deletion marks the job even when no row was selected, unlike adding an empty
    // list, which leaves it unmarked.
    QTest::newRow("delete nothing, yes") << false << QList<int>{} << Answer::Yes << all << true;
    QTest::newRow("clear, yes") << true << QList<int>{} << Answer::Yes << QStringList() << true;
    QTest::newRow("clear, box closed") << true << QList<int>{} << Answer::Cancel << QStringList()
                                       << true;
    QTest::newRow("clear, no") << true << QList<int>{} << Answer::No << all << false;
}

void TestDocument::deleteAndClear()
{
    QFETCH(bool, clear);
    QFETCH(QList<int>, rows);
    QFETCH(Answer, answer);
    QFETCH(QStringList, remaining);
    QFETCH(bool, modified);

    JobDocument document(m_prompts);
    QList<JobEntry> entries;
    for (const char* name : {"/0", "/1", "/2", "/3"})
        entries.append(MakeFileEntry(QString::fromLatin1(name)));
    document.addEntries(entries);
    m_prompts.saveNames = {path(u"t.tsl"_s)};
    // Adding the entries marked the job as modified. Saving clears that, so the flag checked at
    // the end can only come from the delete or clear command.
    document.save();
    m_prompts.asked.clear();

    m_prompts.answers = {answer};
    if (clear)
        document.clearEntries();
    else
        document.deleteEntries(rows);
    QVERIFY(m_prompts.allUsed());
    QCOMPARE(m_prompts.asked, QStringList{clear ? SureClear : Sure});
    QCOMPARE(Paths(document.job()), remaining);
    // The list model shown to the user must follow the job; checking the job alone would not
    // notice a model that kept its removed rows.
    QCOMPARE(document.entries()->rowCount(), remaining.size());
    QCOMPARE(document.job().Modified, modified);
}

void TestDocument::close_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QString>("saveName");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");

    QTest::newRow("unmodified") << false << Answers{} << QString() << true << false;
    QTest::newRow("yes saves") << true << Answers{Answer::Yes} << u"task.tsl"_s << true << true;
    // Quitting would lose the job that the user chose to save: the window stays.
    QTest::newRow("save as cancelled") << true << Answers{Answer::Yes} << QString() << false
                                       << false;
    QTest::newRow("no") << true << Answers{Answer::No} << QString() << true << false;
    // Closing the box is treated as No: the window closes and nothing is written.
    QTest::newRow("box closed") << true << Answers{Answer::Cancel} << QString() << true << false;
    // The job would be lost: the window stays.
    QTest::newRow("failed save keeps the window") << true << Answers{Answer::Yes} << u"dir"_s
                                                  << false << false;
}

void TestDocument::close()
{
    QFETCH(bool, modified);
    QFETCH(Answers, answers);
    QFETCH(QString, saveName);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    QVERIFY(QDir().mkdir(path(u"dir"_s)));
    JobDocument document(m_prompts);
    if (modified)
        document.setMask(u"x"_s);
    m_prompts.answers = answers;
    if (SavesFirst(answers))
        m_prompts.saveNames = {saveName.isEmpty() ? QString() : path(saveName)};
    QCOMPARE(document.close(), closes);
    QVERIFY(m_prompts.allUsed());
    // value(0) yields an empty string for an empty list, so the same line also proves that an
    // unmodified document asks nothing. The Save As dialog that may follow is covered by
    // allUsed().
    QCOMPARE(m_prompts.asked.value(0), modified ? SaveFirst : QString());
    QCOMPARE(RawFs::Exists(path(u"task.tsl"_s)), saved);
    QCOMPARE(m_prompts.errors.size(), saveName == u"dir"_s ? 1 : 0);
}

// Each command here first offers to save the modified, untitled job. The user says Yes and then
// cancels the Save As dialog, and the rows tell apart the commands that must give up from the one
// that may go on.
void TestDocument::cancelledSaveAs_data()
{
    QTest::addColumn<DocumentAction>("command");
    QTest::addColumn<QStringList>("asked"); // after the save-first question and Save As
    QTest::addColumn<bool>("keepsTheJob");

    QTest::newRow("new") << DocumentAction([](JobDocument& d) { d.newJob(); }) << QStringList{}
                         << true;
    QTest::newRow("open") << DocumentAction([](JobDocument& d) { d.open(); }) << QStringList{}
                          << true;
    // The source file is written when the action runs, not when the row is built, because the
    // temporary directory exists only by then. Its own script keeps this save out of the questions
    // compared.
    QTest::newRow("recent file") << DocumentAction([this](JobDocument& d) {
        d.openFile(writeSourceTask());
    }) << QStringList{} << true;
    // QVERIFY returns from the lambda only. A failure is still recorded for the row, but the
    // checks after the command run as well.
    QTest::newRow("quit") << DocumentAction([](JobDocument& d) { QVERIFY(!d.close()); })
                          << QStringList{} << true;
    // A run throws nothing away: it goes on as before.
    QTest::newRow("start job") << DocumentAction([](JobDocument& d) {
        // The run finishes on a later turn of the event loop. Waiting for it lets the log be
        // compared afterwards and keeps the document from being destroyed in the middle of a run.
        d.start();
        QTRY_VERIFY_WITH_TIMEOUT(!d.isRunning(), 20000);
    }) << QStringList{} << false;
}

void TestDocument::cancelledSaveAs()
{
    QFETCH(DocumentAction, command);
    QFETCH(QStringList, asked);
    QFETCH(bool, keepsTheJob);

    JobDocument document(m_prompts);
    FillJob(document);
    document.log()->append({u"a line"_s});
    const Job before = document.job();
    m_prompts.answers = {Answer::Yes};
    m_prompts.saveNames = {QString()};
    command(document);
    QVERIFY(m_prompts.allUsed());
    QCOMPARE(m_prompts.asked, QStringList({SaveFirst, SaveDialog}) + asked);
    QVERIFY(m_prompts.errors.isEmpty());
    QCOMPARE(document.job().Entries, before.Entries);
    QCOMPARE(document.job().Mask, before.Mask);
    QVERIFY(document.job().Modified);
    // The flag steers only this check: entries, mask and modified state must survive in every row.
    // A command that gave up leaves the single line put in above, whereas a run must leave a
    // different number.
    QCOMPARE(document.log()->lines().size() == 1, keepsTheJob);
}

// The first argument names a task file and the presence of a second one asks for a run. Its text
// plays no part in these rows: "go" and "x" both start the job.
void TestDocument::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // names under the test folder
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<int>("errors");

    QTest::newRow("none") << QStringList{} << false << false << 0;
    QTest::newRow("load") << QStringList{u"source.tsl"_s} << true << false << 0;
    QTest::newRow("load and go") << QStringList{u"source.tsl"_s, u"go"_s} << true << true << 0;
    QTest::newRow("missing file") << QStringList{u"none.tsl"_s} << false << false << 0;
    // The job held at start runs, as a missing task file is no error.
    QTest::newRow("missing file and go") << QStringList{u"none.tsl"_s, u"x"_s} << false << true
                                         << 0;
    // A task file that cannot be read starts nothing.
    QTest::newRow("unreadable and go") << QStringList{u"dir"_s, u"go"_s} << false << false << 1;
}

void TestDocument::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, loaded);
    QFETCH(bool, ran);
    QFETCH(int, errors);

    writeSourceTask();
    QVERIFY(QDir().mkdir(path(u"dir"_s)));
    JobDocument document(m_prompts);
    // Only the first argument is a file name, so only that one is moved into the test folder. The
    // fetched list is a local copy and may be changed.
    if (!arguments.isEmpty())
        arguments.first() = path(arguments.first());
    QSignalSpy started(&document, &JobDocument::runStarted);
    QSignalSpy finished(&document, &JobDocument::runFinished);
    QSignalSpy notFound(&document, &JobDocument::taskFileNotFound);
    document.handleCommandLine(arguments);
    // Said only of a name that is not there; one that cannot be read has its error.
    QCOMPARE(notFound.size(), !arguments.isEmpty() && !loaded && errors == 0 ? 1 : 0);
    // The start is announced before handleCommandLine returns, so it is compared at once. The end
    // arrives through the event loop and needs a wait; where no run is expected, the comparison
    // with 0 holds immediately.
    QCOMPARE(started.size(), ran ? 1 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), ran ? 1 : 0, 20000);
    QCOMPARE(document.job().Entries.size(), loaded ? 2 : 0);
    QVERIFY(!document.job().Modified);
    QCOMPARE(m_prompts.errors.size(), errors);
    QVERIFY(m_prompts.asked.isEmpty());
    QCOMPARE(document.log()->lines().isEmpty(), !ran);
    if (ran)
        QVERIFY(document.log()->lines().last().endsWith(u": Task complete!"_s));
}

void TestDocument::commandLineAddsEntries()
{
    QVERIFY(RawFs::WriteFile(path(u"a.jpg"_s), "a"));
    QVERIFY(QDir().mkdir(path(u"trip"_s)));
    const QString here = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    // The working directory belongs to the whole process, and a failing check returns early. The
    // guard restores it in either case, before cleanup() removes the directory it points to.
    const auto back = qScopeGuard([&] { QDir::setCurrent(here); });
    JobDocument document(m_prompts);
    QSignalSpy notFound(&document, &JobDocument::taskFileNotFound);
    // What a file manager hands over, and a name typed relative in a terminal.
    document.handleCommandLine({u"--add"_s, path(u"a.jpg"_s), path(u"trip"_s), u"trip"_s,
                                u"gone.png"_s});
    QStringList entries;
    for (const JobEntry& entry : document.job().Entries)
        entries.append(QStringList{entry.Kind, entry.Path, entry.Filters, entry.Options}.join(u'|'));
    // Directories gain a trailing slash, a filter and the recursive option, while files leave both
    // fields empty. The absolute and the relative "trip" resolve to the same path and both stay,
    // so duplicates are not merged. A name that does not exist is taken as a file without
    // complaint.
    QCOMPARE(entries, (QStringList{u"File|"_s + path(u"a.jpg"_s) + u"||"_s,
                                   u"Directory|"_s + path(u"trip/"_s) + u"|*.*;|[RECURSIVE]"_s,
                                   u"Directory|"_s + path(u"trip/"_s) + u"|*.*;|[RECURSIVE]"_s,
                                   u"File|"_s + path(u"gone.png"_s) + u"||"_s}));
    // Never a task file: nothing loaded, nothing run, a job to save.
    QVERIFY(document.job().TaskFileName.isEmpty());
    QVERIFY(document.job().Modified);
    QVERIFY(!document.isRunning());
    QCOMPARE(notFound.size(), 0);
    QVERIFY(m_prompts.asked.isEmpty());
}

void TestDocument::commandsWaitForTheRun()
{
    // The run holds after its first file, so the commands meet a run in progress.
    QVERIFY(RawFs::WriteFile(path(u"1.txt"_s), "1"));
    QVERIFY(RawFs::WriteFile(path(u"2.txt"_s), "2"));
    JobDocument document(m_prompts);
    document.setMask(u"%ofname%_s%oext%"_s);
    document.addEntries({MakeFileEntry(path(u"1.txt"_s)), MakeFileEntry(path(u"2.txt"_s))});
    m_prompts.saveNames = {path(u"t.tsl"_s)};
    document.save();

    QSemaphore reached;
    QSemaphore proceed;
    int calls = 0;
    // The first call reports that one file is done and then blocks until the test lets it go;
    // later calls pass straight through. The hook uses locals of this function by reference, so it
    // is removed once the run has ended and before they go out of scope.
    JobRunner::setBetweenFilesHookForTesting([&] {
        if (calls++ == 0) {
            reached.release();
            proceed.acquire();
        }
    });
    // Changing the count makes the preview start a new plan, which is checked on the next line.
    // The start that follows therefore has a plan in progress to drop.
    document.setStartCount(3);
    QVERIFY(document.preview()->updating());
    document.start();
    QVERIFY(document.isRunning());
    // No plan competes with the run for the files; the next one follows the run.
    QVERIFY(!document.preview()->updating());
    QVERIFY(!document.preview()->current());
    // The time limit turns a run that does not reach the hook into a failed test instead of one
    // that hangs.
    QVERIFY(reached.tryAcquire(1, 20000));
    const QStringList askedBefore = m_prompts.asked;
    // Each of these must be ignored while the run is on. A prompt would lengthen the record,
    // clearing would leave 0 entries and adding would make 3, so the two comparisons below catch
    // any that got through.
    document.newJob();
    document.open();
    document.clearEntries();
    document.addEntries({MakeFileEntry(u"/x"_s)});
    document.start();
    QCOMPARE(m_prompts.asked, askedBefore);
    QCOMPARE(document.job().Entries.size(), 2);
    // The stop has to come before the release. In the other order the runner could rename the
    // second file before it heard of the stop, and 2.txt would be gone.
    document.stop();
    proceed.release();
    QTRY_VERIFY_WITH_TIMEOUT(!document.isRunning(), 20000);
    JobRunner::setBetweenFilesHookForTesting({});
    // Log lines carry a prefix that ends in a colon and a space; section() from 1 drops it and
    // keeps the message, even if the message held the separator again.
    QCOMPARE(document.log()->lines().last().section(u": "_s, 1), u"Stopped by user!"_s);
    QVERIFY(RawFs::Exists(path(u"2.txt"_s)));
    QTRY_VERIFY(document.preview()->current());
    QCOMPARE(document.preview()->rowCount(), 2);
}

// With the mask "same.txt" both files want one name. The first can have it and the second cannot,
// hence the 1 in the question.
void TestDocument::startAsksAboutConflicts_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("ran");

    const QString question = u"1 file cannot be renamed as planned. Run the others?"_s;
    QTest::newRow("no conflict") << u"%ofname%_x%oext%"_s << Answers{} << QStringList{} << true;
    QTest::newRow("conflict, yes") << u"same.txt"_s << Answers{Answer::Yes}
                                   << QStringList{question} << true;
    QTest::newRow("conflict, no") << u"same.txt"_s << Answers{Answer::No}
                                  << QStringList{question} << false;
    // Here closing the box means do not run, the opposite of the delete and new-job confirmations,
    // where only No holds the command back.
    QTest::newRow("conflict, box closed") << u"same.txt"_s << Answers{Answer::Cancel}
                                          << QStringList{question} << false;
}

void TestDocument::startAsksAboutConflicts()
{
    QFETCH(QString, mask);
    QFETCH(Answers, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, ran);

    QVERIFY(RawFs::WriteFile(path(u"a.txt"_s), "a"));
    QVERIFY(RawFs::WriteFile(path(u"b.txt"_s), "b"));
    JobDocument document(m_prompts);
    document.setMask(mask);
    document.addEntries({MakeFileEntry(path(u"a.txt"_s)), MakeFileEntry(path(u"b.txt"_s))});
    m_prompts.saveNames = {path(u"t.tsl"_s)};
    // Saving beforehand gives the job a name and leaves it unmodified, so start() has no reason to
    // offer a save and the conflict question is the only one that can appear.
    document.save();
    m_prompts.asked.clear();
    QTRY_VERIFY(document.preview()->current());

    m_prompts.answers = answers;
    QSignalSpy finished(&document, &JobDocument::runFinished);
    document.start();
    QVERIFY(m_prompts.allUsed());
    QCOMPARE(m_prompts.asked, asked);
    QCOMPARE(document.isRunning(), ran);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), ran ? 1 : 0, 20000);
    // The run does what the preview showed: the second file keeps its name.
    QCOMPARE(RawFs::Exists(path(u"b.txt"_s)), !ran || mask == u"same.txt"_s);
    QCOMPARE(RawFs::Exists(path(u"a.txt"_s)), !ran);
    if (ran && mask == u"same.txt"_s)
        QCOMPARE(RawFs::ReadAll(path(u"same.txt"_s)), QByteArray("a"));
}

// Provides a main with a core application and no window system: the tests need an event loop for
// their waits and signals but show nothing. The moc output is included afterwards because the
// class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
