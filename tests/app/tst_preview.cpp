// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewModel.h"
#include "RawFs.h"
#include "StatusTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The rows as the user reads them: counter, old path's name, new name, verdict (a
// conflict's reason cut off, it names temporary paths).
QStringList Rows(const PreviewModel& model)
{
    // Each row becomes one string, so a failed comparison shows the whole line at once. The source
    // column holds a full path that differs on every run, so only the part after its last slash is
    // kept.
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QString verdict = model.index(r, PreviewModel::VerdictColumn).data().toString();
        if (verdict.startsWith(u"conflict: "_s))
            verdict = u"conflict"_s;
        rows.append(model.index(r, PreviewModel::CounterColumn).data().toString() + u'|'
                    + model.index(r, PreviewModel::SourceColumn).data().toString().section(u'/', -1)
                    + u'|' + model.index(r, PreviewModel::NewNameColumn).data().toString() + u'|'
                    + verdict);
    }
    return rows;
}

// Writes a size as ID3v2.4 stores it: four bytes, highest first, with seven bits in each and the
// top bit clear. 300 is 2 * 128 + 44 and gives 00 00 02 2C. Only the low 28 bits of n are kept, so
// n must stay below 256 MiB.
QByteArray Syncsafe(qsizetype n)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((n >> (21 - 7 * i)) & 0x7F);
    return bytes;
}

// A frame is a ten-byte header (id, syncsafe size of the data alone, two zero flag bytes) followed
// by the data. Exactly four bytes are read from id, so it must have at least that many.
QByteArray Id3v24Frame(const char* id, const QByteArray& data)
{
    return QByteArray(id, 4) + Syncsafe(data.size()) + QByteArray(2, '\0') + data;
}

// A song whose ID3v2.4 tag holds 2 MB of a private frame beside its text: a read of
// its tags shows in the bytes read.
QByteArray BigTaggedSong(const QByteArray& title)
{
    // The leading 0x03 of each text frame marks its text as UTF-8. Before "Album" and "1" the
    // literal is split, because A and 1 are hex digits and would be taken into the escape. The
    // private frame is an owner name, its closing zero, then 2 << 20 bytes of filler.
    const QByteArray frames = Id3v24Frame("TPE1", "\x03Who") + Id3v24Frame("TALB", "\x03" "Album")
                              + Id3v24Frame("TIT2", "\x03" + title) + Id3v24Frame("TRCK", "\x03" "1")
                              + Id3v24Frame("PRIV", "owner" + QByteArray(1, '\0') + QByteArray(2 << 20, 'p'));
    // The length 6 is given because the literal holds zero bytes, at which a plain conversion
    // would stop. The tag size counts the frames but not the ten-byte header. The zeros after the
    // tag stand where the sound would be.
    return QByteArray("ID3\x04\0\0", 6) + Syncsafe(frames.size()) + frames + QByteArray(4096, '\0');
}

} // namespace

// QTest calls the private slots: init and cleanup run around each test function, and around each
// row of those that have a _data function. Most tests set up files, hand a Job to a PreviewModel
// and wait for its updated signal before they look at the rows.
class TestPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void verdictsAndCounts_data();
    void verdictsAndCounts();
    void emptyMaskSaysSoOnce();
    void waitsForThePause();
    void aNewChangeDropsTheWorkInProgress();
    void unchangedFilesAreNotReadAgain();
    void fileReplacedWithSameSizeAndTimeIsReadAgain();
    void songsAreNotReadAgainForAnotherMask();
    void cacheKeepsTheMostRecentlyUsed();
    void planningErrorIsShown();
    void runTexts_data();
    void runTexts();
    void replacedFileThatCannotBeKept();

private:
    // Valid only between init and cleanup, while m_dir is set.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    Job filesJob(const QStringList& names, const QString& mask) const;

    // Made anew for every test and row, so files left by one never change the verdicts of the
    // next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPreview::init()
{
    // A failure here makes QTest pass over the test function, so the tests can count on a usable
    // directory.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPreview::cleanup()
{
    // The path has to be read while the object still exists, so the tree is removed before the
    // reset.
    RawFs::RemoveTree(m_dir->path());
    m_dir.reset();
}

// The order of the names is the order of the entries, and so of the rows and their counters.
// Overwrite and the output settings keep the defaults of Job unless a test sets them afterwards.
Job TestPreview::filesJob(const QStringList& names, const QString& mask) const
{
    Job job;
    job.Mask = mask;
    for (const QString& name : names)
        job.Entries.append(MakeFileEntry(path(name)));
    return job;
}

// Every row is planned for a.txt and b.txt while a_old.txt also exists. The mask alone therefore
// decides whether a new name is free, already the file's own, shared by both files or taken on
// disk.
void TestPreview::verdictsAndCounts_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("counts");

    QTest::newRow("ready") << u"%ofname%_%LeadZero%%oext%"_s << true << false
                           << QStringList{u"1|a.txt|a_01.txt|ready"_s, u"2|b.txt|b_02.txt|ready"_s}
                           << u"2 files: 2 to rename"_s;
    QTest::newRow("unchanged") << u"%ofname%%oext%"_s << true << false
                               << QStringList{u"1|a.txt|a.txt|unchanged"_s,
                                              u"2|b.txt|b.txt|unchanged"_s}
                               << u"2 files: 0 to rename, 2 unchanged"_s;
    // Overwrite is on and still does not settle this: the first entry gets the name, and the
    // second one is the conflict.
    QTest::newRow("two files, one name") << u"same.txt"_s << true << false
                                         << QStringList{u"1|a.txt|same.txt|ready"_s,
                                                        u"2|b.txt|same.txt|conflict"_s}
                                         << u"2 files: 1 to rename, 1 conflict"_s;
    // Only a_old.txt is on disk, so b.txt can have its new name while a.txt cannot.
    QTest::newRow("existing file, overwrite off")
        << u"%ofname%_old%oext%"_s << false << false
        << QStringList{u"1|a.txt|a_old.txt|conflict"_s, u"2|b.txt|b_old.txt|ready"_s}
        << u"2 files: 1 to rename, 1 conflict"_s;
    QTest::newRow("existing file, overwrite on")
        << u"%ofname%_old%oext%"_s << true << false
        << QStringList{u"1|a.txt|a_old.txt|replaces an existing file"_s,
                       u"2|b.txt|b_old.txt|ready"_s}
        << u"2 files: 1 to rename, 1 replaces an existing file"_s;
    // The names stay the same, but they are meant for the empty output directory. Nothing is in
    // the way there, so the rows are ready rather than unchanged, even with overwrite off.
    QTest::newRow("copies") << u"%ofname%%oext%"_s << false << true
                            << QStringList{u"1|a.txt|a.txt|ready"_s, u"2|b.txt|b.txt|ready"_s}
                            << u"2 files: 2 to copy"_s;
}

void TestPreview::verdictsAndCounts()
{
    QFETCH(QString, mask);
    QFETCH(bool, overwrite);
    QFETCH(bool, copy);
    QFETCH(QStringList, rows);
    QFETCH(QString, counts);

    // a_old.txt is written but not put in the job: it is the existing file that the "_old" masks
    // run into. Each file holds its own name as contents.
    for (const char* name : {"a.txt", "b.txt", "a_old.txt"})
        QVERIFY(RawFs::WriteFile(path(QString::fromLatin1(name)), name));
    QVERIFY(QDir().mkdir(path(u"out"_s)));
    Job job = filesJob({u"a.txt"_s, u"b.txt"_s}, mask);
    job.Overwrite = overwrite;
    job.OutputEnabled = copy;
    // Set for every row, though only the copying row enables output. The others show that the
    // directory alone does not turn a rename into a copy.
    job.OutputDirectory = path(u"out/"_s);

    PreviewModel model;
    model.setConflictLook(QIcon(), QBrush(Qt::red));
    // The spy has to be connected before follow, or an early signal could be missed and the count
    // would be wrong.
    QSignalSpy updated(&model, &PreviewModel::updated);
    model.follow(job, 0);
    // Even with a delay of 0 the plan is not ready when follow returns: the model is updating and
    // not current until the event loop, run by QTRY_COMPARE, has delivered the result.
    QVERIFY(model.updating());
    QVERIFY(!model.current());
    QTRY_COMPARE(updated.size(), 1);
    QVERIFY(model.current());
    QVERIFY(!model.updating());
    QCOMPARE(Rows(model), rows);
    QCOMPARE(model.summary(), counts);
    // A conflict reads without colour (the word) and with it.
    for (int r = 0; r < model.rowCount(); ++r) {
        // The rows were compared in full above, so rows.at(r) exists for each row of the model.
        const bool conflict = rows.at(r).endsWith(u"|conflict"_s);
        QCOMPARE(model.index(r, 1).data(Qt::ForegroundRole).isValid(), conflict);
        // The tip is where the reason is found, so it must be filled for a conflict and empty for
        // the other verdicts.
        QCOMPARE(!model.index(r, PreviewModel::VerdictColumn).data(Qt::ToolTipRole)
                      .toString().isEmpty(),
                 conflict);
    }
    // The bar in the filter ties the match to the start of the verdict field.
    QCOMPARE(model.plan().conflicts(), rows.filter(u"|conflict"_s).size());
    // Nothing on disk changed.
    QCOMPARE(RawFs::Entries(m_dir->path()),
             (QStringList{u"a.txt"_s, u"a_old.txt"_s, u"b.txt"_s, u"out"_s}));
}

void TestPreview::emptyMaskSaysSoOnce()
{
    for (const char* name : {"a.txt", "b.txt"})
        QVERIFY(RawFs::WriteFile(path(QString::fromLatin1(name)), name));
    PreviewModel model;
    model.follow(filesJob({u"a.txt"_s, u"b.txt"_s}, QString()), 0);
    QTRY_VERIFY(model.current());
    // With an empty mask the list stays empty and one sentence in the summary takes its place,
    // instead of the same conflict on each row.
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).data().isValid());
    QCOMPARE(model.summary(), u"The mask is empty: type a mask to see the new names."_s);
    // What Start Job asks about is still there.
    QCOMPARE(model.plan().conflicts(), qsizetype(2));

    // The first character typed shows the rows.
    model.follow(filesJob({u"a.txt"_s, u"b.txt"_s}, u"x"_s), 0);
    // follow makes the model not current at once, so this waits for the new plan and cannot pass
    // on the old one. Both files get the name "x", hence one rename and one conflict.
    QTRY_VERIFY(model.current());
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.summary(), u"2 files: 1 to rename, 1 conflict"_s);
}

void TestPreview::waitsForThePause()
{
    QVERIFY(RawFs::WriteFile(path(u"a.txt"_s), "a"));
    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    QElapsedTimer clock;
    clock.start();
    // Keystrokes 100 ms apart: only the last one is planned, after its pause.
    for (const QString& mask : {u"x"_s, u"xy"_s, u"xyz"_s}) {
        // No delay is passed, so DefaultDelayMs applies, and each call starts the pause again. The
        // test needs that pause to be longer than the 100 ms wait, or a plan could arrive between
        // two keystrokes.
        model.follow(filesJob({u"a.txt"_s}, mask + u"%oext%"_s));
        QTest::qWait(100);
        QCOMPARE(updated.size(), 0);
    }
    QTRY_COMPARE(updated.size(), 1);
    // The last of the three calls comes after two waits of 100 ms, and its own full pause follows.
    // An update before 200 ms plus the default delay would belong to an earlier mask.
    QCOMPARE_GE(clock.elapsed(), 200 + PreviewModel::DefaultDelayMs);
    QCOMPARE(Rows(model), QStringList{u"1|a.txt|xyz.txt|ready"_s});
}

void TestPreview::aNewChangeDropsTheWorkInProgress()
{
    // Hashing 512 MiB (sparse, nothing on disk) keeps the first plan busy.
    const QString big = path(u"big.bin"_s);
    {
        // The inner block closes the file before the model looks at it. resize only sets the
        // length, so the hash has 512 MiB of zeros to read without any being written.
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(512LL << 20));
    }
    QVERIFY(RawFs::WriteFile(path(u"a.txt"_s), "a"));
    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    model.follow(filesJob({u"big.bin"_s}, u"%MD5%%oext%"_s), 0);
    // Waits until the first plan reports its one file. Without this the second follow could
    // replace a plan that had not yet begun, and nothing would be dropped in mid-work.
    QTRY_COMPARE(model.progressTotal(), 1);
    model.follow(filesJob({u"a.txt"_s}, u"%ofname%_new%oext%"_s), 0);
    // This update must be the second plan's, as the row below confirms: the new plan does not wait
    // for the hashing to finish.
    QTRY_COMPARE(updated.size(), 1);
    QVERIFY(!model.updating());
    QCOMPARE(Rows(model), QStringList{u"1|a.txt|a_new.txt|ready"_s});
    // The dropped plan ends later and is never shown.
    QTRY_COMPARE_WITH_TIMEOUT(model.workersRunning(), 0, 30000);
    // Checked again once no worker is left, because a late result from the dropped plan could
    // otherwise still arrive after the test had passed.
    QCOMPARE(updated.size(), 1);
    QCOMPARE(Rows(model), QStringList{u"1|a.txt|a_new.txt|ready"_s});
}

void TestPreview::unchangedFilesAreNotReadAgain()
{
    // The sizes are chosen for the limit below: reading even one of these 4 MiB files again would
    // go well past the 1 MiB allowed for everything else the process reads.
    QVERIFY(RawFs::WriteFile(path(u"a.bin"_s), QByteArray(4 << 20, 'a')));
    QVERIFY(RawFs::WriteFile(path(u"b.bin"_s), QByteArray(4 << 20, 'b')));
    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    model.follow(filesJob({u"a.bin"_s, u"b.bin"_s}, u"%CRC32%"_s), 0);
    QTRY_COMPARE(updated.size(), 1);
    QCOMPARE(model.cache().size(), 2);
    // Kept to prove that the second mask uses the same checksum, and later that the rewritten file
    // gives another.
    const QString crcA = model.index(0, PreviewModel::NewNameColumn).data().toString();

    // A new mask over the same values: nothing is read.
    const qint64 before = RawFs::BytesReadByProcess();
    model.follow(filesJob({u"a.bin"_s, u"b.bin"_s}, u"%ofname%-%CRC32%"_s), 0);
    QTRY_COMPARE(updated.size(), 2);
    QCOMPARE_LT(RawFs::BytesReadByProcess() - before, qint64(1 << 20));
    QCOMPARE(model.index(0, PreviewModel::NewNameColumn).data().toString(), u"a-"_s + crcA);

    // A file that changed is read again.
    QVERIFY(RawFs::WriteFile(path(u"a.bin"_s), QByteArray(1 << 20, 'c')));
    model.follow(filesJob({u"a.bin"_s, u"b.bin"_s}, u"%ofname%-%CRC32%"_s), 0);
    QTRY_COMPARE(updated.size(), 3);
    QVERIFY(model.index(0, PreviewModel::NewNameColumn).data().toString() != u"a-"_s + crcA);

    // Other entries: the cache starts afresh.
    model.follow(filesJob({u"b.bin"_s}, u"%ofname%-%CRC32%"_s), 0);
    QTRY_COMPARE(updated.size(), 4);
    // Only b.bin is left: the values held for a.bin went when the list of entries changed.
    QCOMPARE(model.cache().size(), 1);
}

// cp -p puts another file of the same size and modification time under the name.
void TestPreview::fileReplacedWithSameSizeAndTimeIsReadAgain()
{
    const QString a = path(u"a.bin"_s);
    const QString other = path(u"other.bin"_s);
    QVERIFY(RawFs::WriteFile(a, "aaaa"));
    QVERIFY(RawFs::WriteFile(other, "bbbb"));
    // The first time is for access, the second for modification. With both files at four bytes and
    // the same second, neither size nor modification time can tell them apart.
    const struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, FsEncode(a).constData(), times, 0), 0);
    QCOMPARE(::utimensat(AT_FDCWD, FsEncode(other).constData(), times, 0), 0);
    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    model.follow(filesJob({u"a.bin"_s}, u"%MD5%"_s), 0);
    QTRY_COMPARE(updated.size(), 1);
    // The digest of "aaaa". It must be in the model before the swap, so that there is an old value
    // which could wrongly be shown again.
    QCOMPARE(model.index(0, PreviewModel::NewNameColumn).data().toString(), u"74b87337454200d4d33f80c4663dc5e5"_s);

    // rename puts the other file under the old name in one step. The path, size and modification
    // time stay as they were, but the name now leads to a different inode.
    QCOMPARE(::rename(FsEncode(other).constData(), FsEncode(a).constData()), 0);
    model.follow(filesJob({u"a.bin"_s}, u"%MD5%"_s), 0);
    QTRY_COMPARE(updated.size(), 2);
    // The digest of "bbbb", which can only come from reading the new file.
    QCOMPARE(model.index(0, PreviewModel::NewNameColumn).data().toString(), u"65ba841e01d6db7733e90a5b7f9e6f80"_s);
}

void TestPreview::songsAreNotReadAgainForAnotherMask()
{
    const QString song = path(u"a.mp3"_s);
    QVERIFY(RawFs::WriteFile(song, BigTaggedSong("One")));
    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    // Asks the model anew at each call, so it follows the latest plan.
    auto newName = [&] { return model.index(0, PreviewModel::NewNameColumn).data().toString(); };
    const qint64 start = RawFs::BytesReadByProcess();
    model.follow(filesJob({u"a.mp3"_s}, u"%Artist% - %Title%%oext%"_s), 0);
    QTRY_COMPARE(updated.size(), 1);
    QCOMPARE(newName(), u"Who - One.mp3"_s);
    // Shows that the private frame is read along with the text. Without this check the low count
    // further down would prove nothing.
    QCOMPARE_GE(RawFs::BytesReadByProcess() - start, qint64(2 << 20));

    // Other fields of the same tags: the song is not read again.
    const qint64 before = RawFs::BytesReadByProcess();
    model.follow(filesJob({u"a.mp3"_s}, u"%Album% %Track% %Title%"_s), 0);
    QTRY_COMPARE(updated.size(), 2);
    QCOMPARE(newName(), u"Album 01 One"_s);
    QCOMPARE_LT(RawFs::BytesReadByProcess() - before, qint64(1 << 20));

    // Tagged anew, at the same size: read again.
    QVERIFY(RawFs::WriteFile(song, BigTaggedSong("Two")));
    model.follow(filesJob({u"a.mp3"_s}, u"%Album% %Track% %Title%"_s), 0);
    QTRY_COMPARE(updated.size(), 3);
    QCOMPARE(newName(), u"Album 01 Two"_s);
}

void TestPreview::cacheKeepsTheMostRecentlyUsed()
{
    // Room for two entries, so the third store has to push one out.
    ContentCache cache(2);
    const ContentCache::Stamp stamp{1, 2, 3, 4, 5};
    ContentCache::Values crc;
    // Only the checksum is set. As find is tested for truth below, a missing value must read as
    // false, and 7 stands for any known one.
    crc.crc32 = 7;
    cache.store(u"a"_s, stamp, crc);
    cache.store(u"b"_s, stamp, crc);
    QVERIFY(cache.find(u"a"_s, stamp).crc32); // a is now used more recently than b
    cache.store(u"c"_s, stamp, crc);
    QCOMPARE(cache.size(), 2);
    QVERIFY(cache.find(u"a"_s, stamp).crc32);
    // b was stored after a but not looked up since, so it made room for c. Were the order of
    // storing what counts, a would have gone instead.
    QVERIFY(!cache.find(u"b"_s, stamp).crc32);
    QVERIFY(cache.find(u"c"_s, stamp).crc32);
    // Another file under the same name, or the same file changed: nothing known.
    QVERIFY(!cache.find(u"a"_s, {1, 9, 3, 4, 5}).crc32);
    QVERIFY(!cache.find(u"a"_s, {1, 2, 3, 4, 6}).crc32);
}

void TestPreview::planningErrorIsShown()
{
    // A fifo has no contents to digest: the plan fails as the run would.
    const QString fifo = path(u"fifo"_s);
    QVERIFY(::mkfifo(FsEncode(fifo).constData(), 0600) == 0);
    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    // A failed plan also ends in exactly one updated signal and leaves the model current, so
    // whoever waits for the preview is not left waiting.
    model.follow(filesJob({u"fifo"_s}, u"%MD5%"_s), 0);
    QTRY_COMPARE(updated.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    // The summary must name the path, since there are no rows to show which file failed.
    QVERIFY2(model.summary().contains(fifo), qPrintable(model.summary()));
    QVERIFY(model.current());
}

// The texts are built here, while the rows are being made, so the test function itself only
// compares two strings.
void TestPreview::runTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Makes the text for one finished run. Leaving out copy gives the wording for renames.
    auto summary = [](qsizetype done, qsizetype failed, qsizetype total, bool stopped,
                      bool copy = false) {
        RunSummary s;
        s.done = done;
        s.failed = failed;
        s.total = total;
        s.outcome = stopped ? RunOutcome::Stopped : RunOutcome::Completed;
        return RunSummaryText(s, copy);
    };
    QTest::newRow("all renamed") << summary(3, 0, 3, false) << u"3 renamed"_s;
    QTest::newRow("copied") << summary(3, 0, 3, false, true) << u"3 copied"_s;
    QTest::newRow("failures") << summary(1198, 6, 1204, false) << u"1,198 renamed, 6 failed"_s;
    // The position at which the run stopped is done plus failed: 1198 + 6 = 1204. A run that
    // completed leaves this part out.
    QTest::newRow("stopped") << summary(1198, 6, 5000, true)
                             << u"1,198 renamed, 6 failed, stopped after 1,204 of 5,000"_s;
    // A failed count of zero is not mentioned, but a done count of zero is.
    QTest::newRow("stopped while planning") << summary(0, 0, 5000, true)
                                            << u"0 renamed, stopped after 0 of 5,000"_s;
    // Both numbers count from zero: index 11 is the 12th file, and a last index of 4999 means
    // 5,000 files.
    QTest::newRow("acting") << RunProgressText(11, 4999, u"Renaming: /a to: /b"_s)
                            << u"12 of 5,000 files: Renaming: /a to: /b"_s;
    // This exact status text selects the planning wording and is not itself shown.
    QTest::newRow("planning") << RunProgressText(11, 4999, u"Built file list!"_s)
                              << u"Making new names: 12 of 5,000 files"_s;
}

void TestPreview::runTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// On a file system where no trash can be had, the Check column says beforehand that the
// replaced file cannot be kept, and its tip says why.
void TestPreview::replacedFileThatCannotBeKept()
{
    const QString fs = path(u"fs"_s);
    QVERIFY(QDir().mkdir(fs));
    // Tried once per process, and each step only if the one before worked. The new namespace
    // begins with the same mounts, so they are made private all the way down; otherwise the mount
    // below could spread to the rest of the system.
    static const bool privateMounts = ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0
                                      && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!privateMounts || ::mount("tmpfs", FsEncode(fs).constData(), "tmpfs", 0, "mode=0755") != 0)
        QSKIP("needs root to mount a file system of its own");
    // Runs on every way out, including a failed check, and so before cleanup removes the tree. The
    // detach works even if something still has a file open there.
    const auto unmount = qScopeGuard([&] { ::umount2(FsEncode(fs).constData(), MNT_DETACH); });
    // Its top cannot take a trash; the home trash is on another file system.
    QVERIFY(RawFs::WriteFile(fs + u"/.Trash-"_s + QString::number(::geteuid()), "no trash"));
    for (const char* name : {"a.txt", "a_old.txt"})
        QVERIFY(RawFs::WriteFile(fs + u'/' + QString::fromLatin1(name), name));
    Job job;
    job.Mask = u"%ofname%_old%oext%"_s;
    // Overwrite is left at its default, which the expected verdict shows to allow replacing a
    // file.
    job.Entries = {MakeFileEntry(fs + u"/a.txt"_s)};

    PreviewModel model;
    QSignalSpy updated(&model, &PreviewModel::updated);
    model.follow(job, 0);
    QTRY_COMPARE(updated.size(), 1);
    QCOMPARE(Rows(model), QStringList{u"1|a.txt|a_old.txt|replaces an existing file that cannot be kept"_s});
    QCOMPARE(model.index(0, PreviewModel::VerdictColumn).data(Qt::ToolTipRole).toString(),
             fs + u"/a_old.txt: the file it replaces cannot be kept: no trash can be had on its file system"_s);
    // The verdict is a warning: it has a tip as a conflict has, but does not count as one.
    QCOMPARE(model.plan().conflicts(), 0);
}

// Runs without a display but still with an application object, whose event loop the waiting macros
// need to deliver the model's signals.
QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
