// SPDX-License-Identifier: GPL-3.0-or-later
#include "FsName.h"
#include "IoError.h"
#include "Job.h"
#include "RawFs.h"
#include "TaskFile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sched.h>
#include <climits>
#include <optional>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exercises SaveTaskFile, LoadTaskFile and SplitText against real files, so that both the byte
// layout on disk and the state left in the Job are pinned down. The save tests mostly start from
// ExampleJob, write it into a fresh temporary directory and read the raw bytes back, often to
// compare them with ExampleFile; the load tests go the other way, from hand-written bytes to a
// Job. Failure tests provoke real errors with permissions, odd file types and small tmpfs mounts,
// then check that the old file and the job are as promised. A few cases need root or user
// attributes and skip themselves elsewhere.
Job ExampleJob()
{
    Job job;
    job.Mask = u"%ofname%_%LeadZero%%oext%"_s;
    job.OutputDirectory = u"/srv/Sorted"_s;
    job.OutputEnabled = true;
    job.Overwrite = false;
    job.StartCount = 1;
    job.Entries = {MakeFileEntry(u"/photos/IMG_0001.JPG"_s),
                   MakeDirectoryEntry(u"/photos/Trip"_s, {u"*.jpg"_s, u"*.png"_s}, true)};
    job.Modified = true;
    return job;
}

// The exact bytes expected for ExampleJob, so the two must change together. Each entry line holds
// nine separators: four cells carry kind, path, filters and options, and the rest stay empty. The
// directory comes out with a trailing slash, and each filter is ended by a semicolon, the last one
// too.
const QByteArray ExampleFile = "[Job]\r\n"
                               "Mask=%ofname%_%LeadZero%%oext%\r\n"
                               "Output=/srv/Sorted\r\n"
                               "OutputDir=1\r\n"
                               "Overwrite=0\r\n"
                               "StartCount=1\r\n"
                               "\r\n"
                               "[Files]\r\n"
                               "Count=2\r\n"
                               "1=File|/photos/IMG_0001.JPG||||||||\r\n"
                               "2=Directory|/photos/Trip/|*.jpg;*.png;|[RECURSIVE]||||||\r\n"
                               "\r\n";

// Callers compare jobs whose masks differ, such as a loaded job against a default Job(), so this
// result must not depend on Mask. SameSettings covers the mask and the other basic settings.
bool SameRules(const Job& a, const Job& b)
{
    return SameRulesAfterMask(a, b);
}

// Leaves out Modified and TaskFileName, which loading and saving change by design, as well as the
// rule fields. Tests check those separately.
bool SameSettings(const Job& a, const Job& b)
{
    return a.Mask == b.Mask && a.StartCount == b.StartCount && a.OutputEnabled == b.OutputEnabled
        && a.OutputDirectory == b.OutputDirectory && a.Overwrite == b.Overwrite && a.Entries == b.Entries;
}

// Identifies one state of a file: a replaced file shows another inode, and one rewritten in place
// shows another modification time.
struct FileId
{
    ino_t ino = 0;
    timespec mtime{};
};

// Follows symbolic links, so a link reports the file it leads to. When stat fails the zeroed
// struct is returned as it is, which gives inode 0 for a path that does not exist yet.
FileId IdOf(const QString& path)
{
    struct stat st {};
    ::stat(FsEncode(path).constData(), &st);
    return {st.st_ino, st.st_mtim};
}

// Mounts made after this are seen by this process only and vanish with it, even when
// a test crashes before it unmounts.
void EnterPrivateMountNamespace()
{
    // The static makes this run once per process, however many mounts a run makes. A new namespace
    // inherits the propagation of the old one, so on systems where "/" is shared the recursive
    // switch to private is what keeps later mounts from spreading back.
    static const bool entered = ::unshare(CLONE_NEWNS) == 0
        && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    Q_UNUSED(entered);
}

// A small tmpfs over a test directory, for a full or read-only file system. Needs
// root; unmounted when the test ends.
class TmpfsMount
{
public:
    // Never fails loudly: the caller has to ask mounted() and, when that is false, can skip the
    // test with why().
    TmpfsMount(const QString& dir, const QByteArray& options)
        : m_dir(FsEncode(dir))
        , m_options(options)
    {
        // Has to come before the mount below, or the tmpfs would appear in the namespace of the
        // whole system.
        if (::geteuid() == 0)
            EnterPrivateMountNamespace();
        // The user check comes first so that mount is not even tried without root.
        m_mounted = ::geteuid() == 0
            && ::mount("tmpfs", m_dir.constData(), "tmpfs", 0, m_options.constData()) == 0;
        // Read straight after the mount, before another call can change errno. Without root the
        // value means nothing, and why() does not use it.
        m_error = m_mounted ? 0 : errno;
    }
    // MNT_DETACH takes the mount out of the tree at once even if something still has a file open
    // on it. An object of this class should be declared after the QTemporaryDir it covers, so that
    // it is destroyed first and the directory beneath can be removed.
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_dir.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    // Meant for when mounted() is false; the text becomes the reason shown for a skipped test.
    QByteArray why() const
    {
        return ::geteuid() != 0 ? QByteArray("needs root to mount a tmpfs")
                                : "mount(2) of a tmpfs failed: " + QByteArray(std::strerror(m_error));
    }
    // Changes the existing mount rather than stacking a new one, so files already saved there stay
    // visible. The same options are passed again, which keeps the size limit.
    bool remountReadOnly()
    {
        return ::mount("tmpfs", m_dir.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, m_options.constData()) == 0;
    }

private:
    QByteArray m_dir;
    QByteArray m_options;
    bool m_mounted = false;
    int m_error = 0;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot with the suffix _data
// is not a test itself: it fills the table of rows for the slot of the same name, which then runs
// once per row.
class TestTaskFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newFileLayout();
    void demoTaskRoundTrip();
    void emptyListLayout();
    void roundTrip();
    void loadRules_data();
    void loadRules();
    void missingFileLoadsNothing();
    void failedLoadLeavesEmptiedJob_data();
    void failedLoadLeavesEmptiedJob();
    void otherContentKept();
    void unchangedSaveNotRewritten();
    void refusesWhatTheFormatCannotHold_data();
    void refusesWhatTheFormatCannotHold();
    void saveKeepsWhatHangsOnTheFile_data();
    void saveKeepsWhatHangsOnTheFile();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void splitText_data();
    void splitText();
    void rulesRoundTrip();
    void badRuleValuesLoadAsDefault_data();
    void badRuleValuesLoadAsDefault();
};

void TestTaskFile::newFileLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"task.tsl"_s);
    Job job = ExampleJob();
    SaveTaskFile(job, path);
    // Comparing whole files pins the order of keys, the CRLF line ends and the blank line after
    // each section.
    QCOMPARE(RawFs::ReadAll(path), ExampleFile);
    // A successful save also updates the job: it counts as unmodified and remembers where it was
    // written.
    QVERIFY(!job.Modified);
    QCOMPARE(job.TaskFileName, path);
}

// The shipped demo is a task file as the program writes it: loading it and saving
// the job into a new file gives the same bytes.
void TestTaskFile::demoTaskRoundTrip()
{
    // TESSELLON_EXAMPLES has to be a string literal defined by the build, since it is joined to
    // the file name at compile time.
    const QString demo = QStringLiteral(TESSELLON_EXAMPLES "/demo.tsl");
    Job job;
    QVERIFY(LoadTaskFile(job, demo));
    QCOMPARE(job.Entries.size(), 2);
    QVERIFY(IsDirectoryEntry(job.Entries[0]) && IsRecursiveEntry(job.Entries[0]));

    QTemporaryDir dir;
    const QString copy = dir.filePath(u"demo.tsl"_s);
    SaveTaskFile(job, copy);
    QCOMPARE(RawFs::ReadAll(copy), RawFs::ReadAll(demo));
}

void TestTaskFile::emptyListLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"empty.tsl"_s);
    Job job;
    // Apart from this value the job is a default one, so the expected text also records the
    // defaults: no output directory, overwriting on, empty mask. A negative start count is written
    // unchanged.
    job.StartCount = -7;
    SaveTaskFile(job, path);
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[Job]\r\nMask=\r\nOutput=\r\nOutputDir=0\r\nOverwrite=1\r\n"
                                              "StartCount=-7\r\n\r\n[Files]\r\nCount=0\r\n\r\n"));

    // Emptying the list of a saved job removes every numbered key.
    Job full = ExampleJob();
    SaveTaskFile(full, path);
    // The file on disk still has keys 1 and 2 at this point, so the next save must delete them and
    // not just set Count to 0.
    full.Entries.clear();
    SaveTaskFile(full, path);
    QVERIFY(RawFs::ReadAll(path).endsWith("[Files]\r\nCount=0\r\n\r\n"));
}

void TestTaskFile::roundTrip()
{
    QTemporaryDir dir;
    // The byte 0xFF cannot occur in UTF-8. The name survives only if FsDecode and FsEncode undo
    // each other for arbitrary bytes.
    const QString path = dir.filePath(u"t\u00e4sk "_s + FsDecode(QByteArray("\xFF")) + u".tsl"_s);
    Job job;
    // Blanks at both ends must not be trimmed, and "=", brackets and semicolons inside a value
    // must not be taken for syntax.
    job.Mask = u"  %ofname% \u20ac =[x]; %oext%  "_s;
    job.OutputDirectory = u"/out/"_s + FsDecode(QByteArray("caf\xE9")) + u"/"_s;
    job.OutputEnabled = true;
    job.Overwrite = false;
    job.StartCount = INT_MIN;
    // The last three entries are built by hand to get forms the helpers would not give: a kind in
    // capitals, the recursive mark in the middle of other options, an unknown kind, and a file
    // entry with an empty path. All must come back unchanged.
    job.Entries = {
        MakeFileEntry(u"/in/"_s + FsDecode(QByteArray("\x80\xFE name.jpg"))),
        MakeFileEntry(u" /in/=equals and ;semicolon "_s),
        MakeDirectoryEntry(u"/in/dir"_s, {u"*.jpg"_s}, false),
        JobEntry{u"DIRECTORY"_s, u"/in/caps/"_s, u"*.*;"_s, u"x [RECURSIVE] y"_s},
        JobEntry{u"Folder"_s, u"/in/other"_s, u"kept"_s, u"odd"_s},
        JobEntry{u"File"_s, QString(), QString(), QString()},
    };
    SaveTaskFile(job, path);
    // The path bytes go into the file as they are on disk, with no replacement characters for the
    // invalid ones.
    QVERIFY(RawFs::ReadAll(path).contains("1=File|/in/\x80\xFE name.jpg||||||||\r\n"));

    Job loaded;
    // Stale values are planted so that a load which merely added to the job, or left fields alone,
    // would fail the comparison.
    loaded.Mask = u"stale"_s;
    loaded.Entries = {MakeFileEntry(u"/stale"_s)};
    loaded.Modified = true;
    int logCleared = 0;
    QVERIFY(LoadTaskFile(loaded, path, [&] { ++logCleared; }));
    QCOMPARE(logCleared, 1);
    QVERIFY(SameSettings(loaded, job));
    QCOMPARE(loaded.TaskFileName, path);
    QVERIFY(!loaded.Modified);
    // The kind is compared without regard to case, and the recursive mark counts wherever it
    // stands in the options. "Folder" below is kept as text but is not treated as a directory.
    QVERIFY(IsDirectoryEntry(loaded.Entries[3]) && IsRecursiveEntry(loaded.Entries[3]));
    QVERIFY(!IsDirectoryEntry(loaded.Entries[4]));
    // The file name is not valid text, so the tree is removed here through RawFs instead of
    // relying on the cleanup of QTemporaryDir.
    RawFs::RemoveTree(dir.path());
}

// Each row's text is the [Files] section (or more) of a file whose [Job] section is
// given; the loaded job must match.
void TestTaskFile::loadRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("outputEnabled");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<qint32>("startCount");
    QTest::addColumn<QStringList>("paths");

    // An empty file is a valid task file: the load succeeds and yields the defaults, unlike a
    // missing file.
    QTest::newRow("nothing in it: defaults") << QByteArray("") << QString() << false << true << 1 << QStringList();
    QTest::newRow("keys in any case")
        << QByteArray("[JOB]\nmask=m\noutputdir=1\nOVERWRITE=0\nstartcount=5\n") << u"m"_s << true << false << 5
        << QStringList();
    // Both words are ignored in favour of the defaults, so "Overwrite=false" still loads as true.
    // The format uses 0 and 1.
    QTest::newRow("words are no Booleans")
        << QByteArray("[Job]\nOutputDir=true\nOverwrite=false\n") << QString() << false << true << 1
        << QStringList();
    QTest::newRow("hexadecimal start count")
        << QByteArray("[Job]\nStartCount=0x10\nOverwrite=2\n") << QString() << false << true << 16 << QStringList();
    QTest::newRow("start count that does not convert")
        << QByteArray("[Job]\nStartCount=ten\n") << QString() << false << true << 1 << QStringList();
    QTest::newRow("negative start count stays")
        << QByteArray("[Job]\nStartCount=-3\n") << QString() << false << true << -3 << QStringList();
    // Count is an upper limit for the keys, not a promise that all exist; the gap at 2 is passed
    // over.
    QTest::newRow("count 3 with keys 1 and 3")
        << QByteArray("[Files]\nCount=3\n1=File|/a||||||||\n3=File|/c||||||||\n") << QString() << false << true << 1
        << QStringList{u"/a"_s, u"/c"_s};
    QTest::newRow("count smaller than the keys")
        << QByteArray("[Files]\nCount=1\n1=File|/a||||||||\n2=File|/b||||||||\n") << QString() << false << true
        << 1 << QStringList{u"/a"_s};
    // A trailing separator adds no piece, so "File|/three||" gives three pieces and is dropped,
    // while "File|/four|||" gives four and is kept. "|||" gives three empty ones. The kind is not
    // checked: "a|b|c|d" loads with path "b".
    QTest::newRow("fewer than four pieces are skipped")
        << QByteArray("[Files]\nCount=5\n1=File|/two\n2=File|/three||\n3=File|/four|||\n4=|||\n5=a|b|c|d\n")
        << QString() << false << true << 1 << QStringList{u"/four"_s, u"b"_s};
    // The separator has no escape in entries, so "/a|b" splits into the path "/a" and a filter
    // cell "b". This is why saving refuses such a path.
    QTest::newRow("a | in a path moves the cells")
        << QByteArray("[Files]\nCount=1\n1=File|/a|b||||||||\n") << QString() << false << true << 1
        << QStringList{u"/a"_s};
    // Neither "01" nor " 1" is the key "1", so entry 1 counts as absent and only entry 2 loads.
    QTest::newRow("numbered keys are matched exactly")
        << QByteArray("[Files]\nCount=2\n01=File|/zero||||||||\n2=File|/two||||||||\n 1=File|/blank||||||||\n")
        << QString() << false << true << 1 << QStringList{u"/two"_s};
    // The count is the largest 32-bit integer, so the load must go by the keys present instead of
    // trying every number. Entries come in numeric order, 2 before 7, though the file has them
    // reversed, and the first of two equal keys wins.
    QTest::newRow("damaged count, keys present")
        << QByteArray("[Files]\nCount=2147483647\n7=File|/seven||||||||\n2=File|/two||||||||\n"
                      "2=File|/second two||||||||\n")
        << QString() << false << true << 1 << QStringList{u"/two"_s, u"/seven"_s};
    QTest::newRow("hex count") << QByteArray("[Files]\nCount=$2\n1=File|/a||||||||\n2=File|/b||||||||\n")
                               << QString() << false << true << 1 << QStringList{u"/a"_s, u"/b"_s};
}

void TestTaskFile::loadRules()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, mask);
    QFETCH(bool, outputEnabled);
    QFETCH(bool, overwrite);
    QFETCH(qint32, startCount);
    QFETCH(QStringList, paths);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.tsl"_s);
    QVERIFY(RawFs::WriteFile(path, file));
    // Starting from a filled job shows that settings absent from the file return to their
    // defaults. The 99 differs from every expected start count, so a value left over would be
    // noticed.
    Job job = ExampleJob();
    job.StartCount = 99;
    QVERIFY(LoadTaskFile(job, path));
    QCOMPARE(job.Mask, mask);
    QCOMPARE(job.OutputEnabled, outputEnabled);
    QCOMPARE(job.Overwrite, overwrite);
    QCOMPARE(job.StartCount, startCount);
    // No row sets Output, so the directory of the example job must be gone in each case.
    QCOMPARE(job.OutputDirectory, QString());
    QStringList loadedPaths;
    for (const JobEntry& entry : std::as_const(job.Entries))
        loadedPaths.append(entry.Path);
    QCOMPARE(loadedPaths, paths);
    QVERIFY(!job.Modified);
    QCOMPARE(RawFs::ReadAll(path), file); // loading never writes
}

void TestTaskFile::missingFileLoadsNothing()
{
    QTemporaryDir dir;
    // Three ways to have no file: a missing name, a missing parent directory and an empty path.
    // Each returns false without raising and must leave the job, its modified mark and the log
    // alone.
    for (const QString& path : {dir.filePath(u"none.tsl"_s), dir.filePath(u"none/deeper.tsl"_s), QString()}) {
        Job job = ExampleJob();
        job.TaskFileName = u"/previous.tsl"_s;
        bool logCleared = false;
        QVERIFY(!LoadTaskFile(job, path, [&] { logCleared = true; }));
        QVERIFY(SameSettings(job, ExampleJob()));
        QCOMPARE(job.TaskFileName, u"/previous.tsl"_s);
        QVERIFY(job.Modified);
        QVERIFY(!logCleared);
    }
    // Looking for a file must not create it or its parent directory.
    QVERIFY(RawFs::Entries(dir.path()).isEmpty());
}

void TestTaskFile::failedLoadLeavesEmptiedJob_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("directory") << u"directory"_s << QString::fromLocal8Bit(std::strerror(EISDIR));
    // Neither may hang the load or fill the memory: both are refused before reading.
    QTest::newRow("named pipe") << u"fifo"_s << u"not a regular file"_s;
    QTest::newRow("link to /dev/zero") << u"device"_s << u"not a regular file"_s;
}

void TestTaskFile::failedLoadLeavesEmptiedJob()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"odd.tsl"_s);
    const QByteArray bytes = FsEncode(path);
    if (kind == u"directory"_s)
        QCOMPARE(::mkdir(bytes.constData(), 0755), 0);
    else if (kind == u"fifo"_s)
        QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
    else
        QCOMPARE(::symlink("/dev/zero", bytes.constData()), 0);
    // The starting values are chosen to tell apart what a failed load resets and what it leaves.
    Job job = ExampleJob();
    job.StartCount = 42;
    bool logCleared = false;
    try {
        LoadTaskFile(job, path, [&] { logCleared = true; });
        QFAIL("the load did not raise");
    } catch (const IoError& e) {
        QCOMPARE(e.message(), path + u": "_s + reason);
    }
    // The callback has already run by the time the error is raised, unlike for a missing file,
    // where it is not called.
    QVERIFY(logCleared);
    // A failed load does not restore the previous job. Entries and settings are back at their
    // defaults, but the start count keeps its 42, the new path is already recorded and the job
    // still counts as modified.
    QVERIFY(job.Entries.isEmpty());
    QVERIFY(job.Mask.isEmpty() && job.OutputDirectory.isEmpty() && !job.OutputEnabled && job.Overwrite);
    QCOMPARE(job.StartCount, 42);
    QCOMPARE(job.TaskFileName, path);
    QVERIFY(job.Modified);
}

void TestTaskFile::otherContentKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.tsl"_s);
    QVERIFY(RawFs::WriteFile(path, "# written by hand\r\n"
                                   "[Plugin]\r\nColour=clRed\r\n\r\n\r\n"
                                   "[job]\r\nmask=old\r\nNote=keep me\r\nOutput=/x\r\n"
                                   "[Files]\r\nComment=about the files\r\nCount=3\r\n1=File|/old1||||||||\r\n"
                                   "2=File|/old2||||||||\r\n3=File|/old3||||||||\r\n"));
    Job job = ExampleJob();
    SaveTaskFile(job, path);
    // Foreign sections and keys stay in place, and a section header keeps its spelling, while a
    // known key is respelled: "mask" becomes "Mask". Missing job keys are added at the end of
    // their section and entry 3 is removed. The comment line before the first section is dropped,
    // and runs of blank lines shrink to one.
    QCOMPARE(RawFs::ReadAll(path), QByteArray("[Plugin]\r\nColour=clRed\r\n\r\n"
                                              "[job]\r\nMask=%ofname%_%LeadZero%%oext%\r\nNote=keep me\r\n"
                                              "Output=/srv/Sorted\r\nOutputDir=1\r\nOverwrite=0\r\nStartCount=1\r\n\r\n"
                                              "[Files]\r\nComment=about the files\r\nCount=2\r\n"
                                              "1=File|/photos/IMG_0001.JPG||||||||\r\n"
                                              "2=Directory|/photos/Trip/|*.jpg;*.png;|[RECURSIVE]||||||\r\n\r\n"));
}

void TestTaskFile::unchangedSaveNotRewritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.tsl"_s);
    Job job = ExampleJob();
    SaveTaskFile(job, path);
    const FileId first = IdOf(path);

    // The flag is set on purpose: whether the file is written depends on its contents, not on
    // Modified.
    job.Modified = true;
    SaveTaskFile(job, path);
    const FileId second = IdOf(path);
    // Any write replaces the file, so the same inode means it was not written.
    QCOMPARE(second.ino, first.ino);
    QCOMPARE(second.mtime.tv_sec, first.mtime.tv_sec);
    QCOMPARE(second.mtime.tv_nsec, first.mtime.tv_nsec);
    QVERIFY(!job.Modified);

    // Loading a file and saving it straight back must also count as no change.
    Job loaded;
    QVERIFY(LoadTaskFile(loaded, path));
    SaveTaskFile(loaded, path);
    QCOMPARE(IdOf(path).ino, first.ino);

    // The opposite case shows that the inode test can detect a write at all. The directory listing
    // afterwards makes sure that replacing the file leaves no temporary file behind.
    job.Entries[0].Path = u"/photos/IMG_0002.JPG"_s;
    SaveTaskFile(job, path);
    QVERIFY(IdOf(path).ino != first.ino);
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{u"t.tsl"_s});
}

void TestTaskFile::refusesWhatTheFormatCannotHold_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");

    QTest::newRow("line feed in the mask") << u"Mask"_s << u"a\nb"_s << u"the mask contains a line break"_s;
    QTest::newRow("carriage return in the output")
        << u"Output"_s << u"/out\r"_s << u"the output directory contains a line break"_s;
    QTest::newRow("end-of-file character in the mask")
        << u"Mask"_s << u"a\x1A"_s << u"the mask contains the end-of-file character (0x1A)"_s;
    // The messages count entries from 1 while the test alters Entries[1], hence "entry 2".
    QTest::newRow("| in a path") << u"Path"_s << u"/a|b.jpg"_s << u"the path of entry 2 contains \"|\""_s;
    QTest::newRow("line feed in a path") << u"Path"_s << u"/a\nb.jpg"_s
                                          << u"the path of entry 2 contains a line break"_s;
    QTest::newRow("| in the kind") << u"Kind"_s << u"File|"_s << u"the type of entry 2 contains \"|\""_s;
    QTest::newRow("| in the filters") << u"Filters"_s << u"*.a|*.b"_s
                                       << u"the parameters of entry 2 contains \"|\""_s;
    QTest::newRow("carriage return in the options")
        << u"Options"_s << u"[RECURSIVE]\r"_s << u"the options of entry 2 contains a line break"_s;
}

void TestTaskFile::refusesWhatTheFormatCannotHold()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, named);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"t.tsl"_s);
    const QString other = dir.filePath(u"other.tsl"_s);
    Job job = ExampleJob();
    SaveTaskFile(job, path);
    // Taken before the job is spoiled, as the state the refused saves must preserve.
    const QByteArray saved = RawFs::ReadAll(path);

    JobEntry& entry = job.Entries[1];
    // Maps the row's field name to the member to spoil. Any name not listed falls through to
    // Options, so a new field needs its own branch here.
    QString* target = field == u"Mask"_s ? &job.Mask
        : field == u"Output"_s           ? &job.OutputDirectory
        : field == u"Kind"_s             ? &entry.Kind
        : field == u"Path"_s             ? &entry.Path
        : field == u"Filters"_s          ? &entry.Filters
                                         : &entry.Options;
    *target = text;
    job.Modified = true;
    // Saving over the existing file and saving to a new name must both be refused; the second must
    // not leave an empty or partial file.
    for (const QString& where : {path, other}) {
        try {
            SaveTaskFile(job, where);
            QFAIL("the save was not refused");
        } catch (const IoError& e) {
            QCOMPARE(e.message(), where + u": cannot be saved: "_s + named);
        }
    }
    QCOMPARE(RawFs::ReadAll(path), saved);
    QCOMPARE(RawFs::Entries(dir.path()), QStringList{u"t.tsl"_s});
    // The second attempt used the other name, so this shows that a refused save does not change
    // the remembered path. A save that fails while writing does set it, as failedSaveKeepsOldFile
    // expects.
    QCOMPARE(job.TaskFileName, path);
    QVERIFY(job.Modified);
}

void TestTaskFile::saveKeepsWhatHangsOnTheFile_data()
{
    // The test also picks its branch by looking for "link" in this text, so wording matters: "hard
    // link" contains it too and has to be ruled out explicitly.
    QTest::addColumn<QString>("setting");
    QTest::newRow("second hard link") << u"hard link"_s;
    QTest::newRow("link to the file") << u"link"_s;
    QTest::newRow("dangling link") << u"dangling link"_s;
    QTest::newRow("directory closed to the writer") << u"closed directory"_s;
    QTest::newRow("someone else's file") << u"other owner"_s;
    QTest::newRow("extended attribute") << u"attribute"_s;
}

// A save must not split a file from its other link, turn a link into a file, fail where
// the file may be written, or lose its owner or attributes.
void TestTaskFile::saveKeepsWhatHangsOnTheFile()
{
    QFETCH(QString, setting);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"job.tsl"_s);
    const QString target = dir.filePath(u"target.tsl"_s);
    const QByteArray p = FsEncode(path);
    const QByteArray t = FsEncode(target);
    Job job = ExampleJob();
    job.Mask = u"old"_s;
    // For a symbolic link the file is first saved under the target name, because the path itself
    // becomes the link below. For the dangling link nothing is saved, so the save under test has
    // to create the target.
    if (setting != u"dangling link"_s)
        SaveTaskFile(job, setting.contains(u"link"_s) && setting != u"hard link"_s ? target : path);
    const ino_t inode = IdOf(path).ino;
    uid_t owner = ::geteuid();
    // Permission bits do not hold root back, so the two permission cases need this object during
    // the save. It is optional so that it can start and end at exact points.
    std::optional<RawFs::AccessAsNobody> nobody;
    if (setting == u"hard link"_s) {
        QCOMPARE(::link(p.constData(), t.constData()), 0);
    } else if (setting.contains(u"link"_s)) {
        // The target is relative and therefore resolves inside the temporary directory.
        QCOMPARE(::symlink("target.tsl", p.constData()), 0);
    } else if (setting == u"closed directory"_s) {
        // The file is writable but its directory is not: no new file can be created or renamed
        // there, so the save can succeed only by writing into the existing file.
        QCOMPARE(::chmod(p.constData(), 0666), 0);
        QCOMPARE(::chmod(FsEncode(dir.path()).constData(), 0555), 0);
        nobody.emplace();
    } else if (setting == u"other owner"_s) {
        if (::geteuid() != 0)
            QSKIP("needs root to give the file to another user");
        // Here the directory is open to all, so replacing the file would work but would hand it to
        // the writer. Keeping the owner means writing in place.
        owner = 1234;
        QCOMPARE(::chown(p.constData(), owner, owner), 0);
        QCOMPARE(::chmod(p.constData(), 0666), 0);
        QCOMPARE(::chmod(FsEncode(dir.path()).constData(), 0777), 0);
        nobody.emplace();
    } else if (::setxattr(p.constData(), "user.tessellon", "kept", 4, 0) != 0) {
        QSKIP("no user attributes on this file system");
    }

    job.Mask = u"new"_s;
    job.Modified = true;
    SaveTaskFile(job, path);
    // Ends the restricted access first, since the mode of the directory has to be restored with
    // the original rights for the checks and the cleanup.
    nobody.reset();
    ::chmod(FsEncode(dir.path()).constData(), 0700);

    const QByteArray saved = RawFs::ReadAll(path);
    QVERIFY2(saved.contains("Mask=new\r\n"), saved.constData());
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and could not tell a link from a file
    // that replaced it.
    QCOMPARE(::lstat(p.constData(), &st), 0);
    if (setting.contains(u"link"_s) && setting != u"hard link"_s) {
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(RawFs::ReadAll(target), saved);
    } else if (setting == u"hard link"_s) {
        QCOMPARE(st.st_nlink, nlink_t(2));
        QCOMPARE(RawFs::ReadAll(target), saved);
    } else if (setting == u"attribute"_s) {
        // getxattr adds no terminator. The array is zeroed and larger than the four bytes stored,
        // so it can be read as a string.
        char value[16] = {};
        QCOMPARE(::getxattr(p.constData(), "user.tessellon", value, sizeof value), ssize_t(4));
        QCOMPARE(QByteArray(value), QByteArray("kept"));
    }
    // These three cases demand a write in place. The attribute case does not check the inode, so a
    // replacement that carries the attribute over is accepted as well.
    if (setting == u"hard link"_s || setting == u"closed directory"_s || setting == u"other owner"_s)
        QCOMPARE(st.st_ino, inode);
    QCOMPARE(st.st_uid, owner);
}

void TestTaskFile::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("trouble");
    QTest::newRow("read-only directory") << u"read-only"_s;
    QTest::newRow("full disk") << u"full"_s;
    // Rewritten where it stands, so the old contents must be put back.
    QTest::newRow("full disk, second link") << u"full, linked"_s;
}

void TestTaskFile::failedSaveKeepsOldFile()
{
    QFETCH(QString, trouble);

    QTemporaryDir dir;
    const QString mountPoint = dir.filePath(u"fs"_s);
    QCOMPARE(::mkdir(FsEncode(mountPoint).constData(), 0755), 0);
    const bool asRoot = ::geteuid() == 0;
    std::optional<TmpfsMount> tmpfs;
    // Root ignores the permission bits, so it needs a mount even for the read-only case. An
    // ordinary user can do that case with chmod but has to skip the full disk.
    if (asRoot || trouble.startsWith(u"full"_s)) {
        // The 64 KiB hold the small job easily but not the big one built below.
        tmpfs.emplace(mountPoint, "size=64k,mode=0755");
        if (!tmpfs->mounted())
            QSKIP(tmpfs->why().constData());
    }

    const QString path = mountPoint + u"/task.tsl"_s;
    Job small = ExampleJob();
    // Must happen before the file system or directory is closed, because this is the file that has
    // to survive.
    SaveTaskFile(small, path);
    const QByteArray saved = RawFs::ReadAll(path);
    QCOMPARE(saved, ExampleFile);

    if (trouble == u"read-only"_s) {
        if (asRoot) {
            QVERIFY(tmpfs->remountReadOnly());
        } else {
            // A file that may be written is rewritten where it stands.
            QCOMPARE(::chmod(FsEncode(path).constData(), 0444), 0);
            QCOMPARE(::chmod(FsEncode(mountPoint).constData(), 0555), 0);
        }
    }
    const QString link = mountPoint + u"/other.tsl"_s;
    if (trouble == u"full, linked"_s)
        QCOMPARE(::link(FsEncode(path).constData(), FsEncode(link).constData()), 0);

    // Larger than the whole file system when it is the small one.
    Job big = ExampleJob();
    // Each path is 133 characters long, so 2000 entries need more than 266,000 bytes against the
    // 65,536 of the mount.
    for (int i = 0; i < 2000; ++i)
        big.Entries.append(MakeFileEntry(u"/a/rather/long/directory/name/for/the/test/photo-"_s
                                         + QString::number(i).rightJustified(80, u'0') + u".jpg"_s));
    big.Modified = true;
    // A full disk gives ENOSPC for any user. Otherwise root meets the read-only mount, EROFS, and
    // an ordinary user the permission bits, EACCES.
    const int expectedError = trouble.startsWith(u"full"_s) ? ENOSPC : asRoot ? EROFS : EACCES;
    try {
        SaveTaskFile(big, path);
        QFAIL("the save did not fail");
    } catch (const IoError& e) {
        QCOMPARE(e.message(), path + u": "_s + QString::fromLocal8Bit(std::strerror(expectedError)));
    }
    QCOMPARE(RawFs::ReadAll(path), saved);
    // The second link shares the inode, so it shows the same restored contents. The listings also
    // prove that no partial or temporary file remains.
    if (trouble == u"full, linked"_s) {
        QCOMPARE(RawFs::ReadAll(link), saved);
        QCOMPARE(RawFs::Entries(mountPoint), (QStringList{u"other.tsl"_s, u"task.tsl"_s}));
    } else {
        QCOMPARE(RawFs::Entries(mountPoint), QStringList{u"task.tsl"_s});
    }
    // The job already points to the new path although nothing was written; it stays modified, so
    // the unsaved changes are not taken for saved.
    QCOMPARE(big.TaskFileName, path);
    QVERIFY(big.Modified);

    // Gives write access back so that the temporary directory can be emptied. Root needs no such
    // step, as the mount goes away first.
    if (!asRoot)
        ::chmod(FsEncode(mountPoint).constData(), 0755);
}

void TestTaskFile::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("expected");

    // The list is never empty at the start, which shows whether a call replaced it or left it
    // alone.
    const QStringList old{u"old"_s};
    // The one case that does not replace the list: a caller that reuses a list across calls has to
    // clear it first if empty text should give no pieces.
    QTest::newRow("empty text leaves the list") << QString() << old << old;
    QTest::newRow("no separator") << u"abc"_s << old << QStringList{u"abc"_s};
    QTest::newRow("trailing separator adds no empty piece") << u"a|b|"_s << old << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("empty pieces inside and first") << u"|a||b"_s << old
                                                    << QStringList{QString(), u"a"_s, QString(), u"b"_s};
    QTest::newRow("separator alone") << u"|"_s << old << QStringList{QString()};
    QTest::newRow("two separators") << u"||"_s << old << QStringList{QString(), QString()};
    // Nine separators give nine pieces, where a plain split would give ten, because the empty
    // piece after the last separator is dropped. LoadTaskFile's limit of four pieces depends on
    // this way of counting.
    QTest::newRow("file entry text gives nine pieces")
        << u"File|/p||||||||"_s << old
        << QStringList{u"File"_s, u"/p"_s, {}, {}, {}, {}, {}, {}, {}};
    QTest::newRow("File|path gives two") << u"File|/p"_s << old << QStringList{u"File"_s, u"/p"_s};
    QTest::newRow("two | after the path give three")
        << u"File|/p||"_s << old << QStringList{u"File"_s, u"/p"_s, QString()};
}

void TestTaskFile::splitText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, before);
    QFETCH(QStringList, expected);

    QStringList list = before;
    SplitText(list, text, u'|');
    QCOMPARE(list, expected);
}

// Every setting of the rules, away from its default, is written and read back; back at
// the defaults, the file is byte for byte the file of a job without rules.
void TestTaskFile::rulesRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"rules.tsl"_s);
    Job job = ExampleJob();
    // The last rule mixes a percent sign, a separator and the literal text "%7C" to test the
    // escaping. It is stored as "100%25%7C%257C"; if the percent sign were not escaped, the
    // literal text would load as "|". Line breaks and 0x1A, which are refused elsewhere, are
    // allowed here because they are escaped too.
    job.ReplaceRules = {
        ReplaceRule{u"IMG_"_s, QString(), false, false, false},
        ReplaceRule{u"(\\w+) - (\\w+)|x"_s, u"\\2 - \\1"_s, true, true, true},
        ReplaceRule{u"100%|%7C"_s, u"a\r\nb\x1A"_s, false, true, false},
    };
    job.NameCase = LetterCase::Title;
    job.ExtensionCase = LetterCase::Lower;
    // The widest value accepted; badRuleValuesLoadAsDefault has 13 as its first refused one.
    job.CounterWidth = 12;
    job.CounterStep = 10;
    job.NumberingOrder = CounterOrder::Taken;
    job.NumberingReverse = true;
    job.CounterPerDirectory = true;
    job.OnConflict = ConflictPolicy::Number;
    // The leading blank is part of the value and must survive the round trip.
    job.ConflictSuffix = u" (%n)"_s;
    SaveTaskFile(job, path);
    // Rule keys follow the basic job keys, and the replace list stands between the job and the
    // files. The three flags are written as words in a fixed order, and a rule without flags ends
    // in an empty cell.
    QCOMPARE(RawFs::ReadAll(path),
             QByteArray("[Job]\r\n"
                        "Mask=%ofname%_%LeadZero%%oext%\r\n"
                        "Output=/srv/Sorted\r\n"
                        "OutputDir=1\r\n"
                        "Overwrite=0\r\n"
                        "StartCount=1\r\n"
                        "NameCase=title\r\n"
                        "ExtensionCase=lower\r\n"
                        "CounterWidth=12\r\n"
                        "CounterStep=10\r\n"
                        "CounterOrder=taken\r\n"
                        "CounterReverse=1\r\n"
                        "CounterPerDirectory=1\r\n"
                        "OnConflict=number\r\n"
                        "ConflictSuffix= (%n)\r\n"
                        "\r\n"
                        "[Replace]\r\n"
                        "Count=3\r\n"
                        "1=IMG_||\r\n"
                        "2=(\\w+) - (\\w+)%7Cx|\\2 - \\1|regex,case,first\r\n"
                        "3=100%25%7C%257C|a%0D%0Ab%1A|case\r\n"
                        "\r\n"
                        "[Files]\r\n"
                        "Count=2\r\n"
                        "1=File|/photos/IMG_0001.JPG||||||||\r\n"
                        "2=Directory|/photos/Trip/|*.jpg;*.png;|[RECURSIVE]||||||\r\n"
                        "\r\n"));

    Job loaded;
    QStringList warnings;
    // The empty third argument leaves out the callback for clearing the log; the fourth collects
    // warnings. Valid values must cause none.
    QVERIFY(LoadTaskFile(loaded, path, {}, [&](const QString& w) { warnings.append(w); }));
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    QVERIFY(SameSettings(loaded, job));
    QVERIFY(SameRules(loaded, job));

    // Loading a plain file over a job with rules leaves none of them.
    const QString plainPath = dir.filePath(u"plain.tsl"_s);
    QVERIFY(RawFs::WriteFile(plainPath, ExampleFile));
    QVERIFY(LoadTaskFile(loaded, plainPath));
    // Job() has another mask and no entries, which SameRules does not look at; just the rules have
    // to be back at their defaults.
    QVERIFY(SameRules(loaded, Job()));
    SaveTaskFile(loaded, plainPath);
    QCOMPARE(RawFs::ReadAll(plainPath), ExampleFile);

    // Rules taken away again: the keys and the rule list go.
    Job plain = ExampleJob();
    // This goes over the file that still holds the rules, so the save must remove the keys and the
    // whole [Replace] section, not merely stop writing them.
    SaveTaskFile(plain, path);
    QCOMPARE(RawFs::ReadAll(path), ExampleFile);
}

void TestTaskFile::badRuleValuesLoadAsDefault_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("unknown case") << u"NameCase=shouting"_s;
    // The word is valid for NameCase, so each key needs its own list of accepted words.
    QTest::newRow("title is no extension case") << u"ExtensionCase=title"_s;
    QTest::newRow("width above 12") << u"CounterWidth=13"_s;
    QTest::newRow("negative width") << u"CounterWidth=-1"_s;
    // A step of 0 would give every file the same number, so it is rejected although it is a proper
    // integer.
    QTest::newRow("step of 0") << u"CounterStep=0"_s;
    QTest::newRow("step not a number") << u"CounterStep=two"_s;
    QTest::newRow("unknown order") << u"CounterOrder=random"_s;
    QTest::newRow("unknown conflict action") << u"OnConflict=overwrite"_s;
    QTest::newRow("suffix without %n") << u"ConflictSuffix=-copy"_s;
    QTest::newRow("suffix with a slash") << u"ConflictSuffix=/%n"_s;
}

void TestTaskFile::badRuleValuesLoadAsDefault()
{
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bad.tsl"_s);
    // Exactly one bad line stands between valid ones, so the number of warnings can be checked
    // exactly.
    QVERIFY(RawFs::WriteFile(path, "[Job]\r\nMask=m\r\n" + line.toUtf8() + "\r\n\r\n[Files]\r\nCount=0\r\n"));
    Job job;
    QStringList warnings;
    QVERIFY(LoadTaskFile(job, path, {}, [&](const QString& w) { warnings.append(w); }));
    // A bad value does not spoil the rest: the load succeeds, the mask is read, and the rule falls
    // back to its default.
    QCOMPARE(job.Mask, u"m"_s);
    QVERIFY(SameRules(job, Job()));
    QCOMPARE(warnings.size(), 1);
    // The warning has to quote the line as written, key and value, so that the user can find it in
    // the file.
    QVERIFY2(warnings[0].contains(line), qPrintable(warnings[0]));
}

// Runs the tests without a GUI application, so no display is needed. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTaskFile)
#include "tst_taskfile.moc"
