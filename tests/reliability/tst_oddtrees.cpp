// SPDX-License-Identifier: GPL-3.0-or-later
// Trees that break naive walkers: paths beyond PATH_MAX, names that are not UTF-8, hold
// a line break or fill all 255 bytes, a cycle of directory links, long chains of links.
// The file list must hold exactly what a walk that follows links lists, hidden names
// left out, and a run must keep every name's bytes.

#include "FileList.h"
#include "FsName.h"
#include "Job.h"
#include "JobRun.h"
#include "RawFs.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Raw helpers relative to a directory descriptor, so no path grows beyond PATH_MAX.
void MakeDir(int dirfd, const QByteArray& name)
{
    QVERIFY2(::mkdirat(dirfd, name.constData(), 0755) == 0, std::strerror(errno));
}

int OpenDir(int dirfd, const QByteArray& name)
{
    return ::openat(dirfd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void MakeFile(int dirfd, const QByteArray& name, const QByteArray& contents)
{
    const int fd = ::openat(dirfd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, std::strerror(errno));
    QCOMPARE(::write(fd, contents.constData(), size_t(contents.size())), ssize_t(contents.size()));
    ::close(fd);
}

void MakeLink(int dirfd, const QByteArray& name, const QByteArray& target)
{
    QVERIFY2(::symlinkat(target.constData(), dirfd, name.constData()) == 0, std::strerror(errno));
}

struct DirId
{
    dev_t dev;
    ino_t ino;
    bool operator==(const DirId&) const = default;
};

// The files below dirfd as a walk that follows links finds them (find -L): hidden names
// never, a directory already on the way down never entered again. Independent of the
// code under test: plain readdir, no sorting, links resolved by fstatat.
void Walk(int dirfd, const QByteArray& path, QList<DirId>& descent, QList<QByteArray>& files)
{
    DIR* dir = ::fdopendir(::dup(dirfd));
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;
        struct stat st {};
        const bool resolved = ::fstatat(dirfd, entry->d_name, &st, 0) == 0;
        if (!resolved || !S_ISDIR(st.st_mode)) {
            files.append(path + name);
            continue;
        }
        const DirId id{st.st_dev, st.st_ino};
        if (descent.contains(id))
            continue;
        const int sub = OpenDir(dirfd, name);
        if (sub < 0)
            continue;
        descent.append(id);
        Walk(sub, path + name + '/', descent, files);
        descent.removeLast();
        ::close(sub);
    }
    ::closedir(dir);
}

QList<QByteArray> ExpectedFiles(const QString& root)
{
    const QByteArray rootBytes = FsEncode(root);
    const int fd = ::open(rootBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    QList<DirId> descent{{st.st_dev, st.st_ino}};
    QList<QByteArray> files;
    Walk(fd, rootBytes + '/', descent, files);
    ::close(fd);
    std::sort(files.begin(), files.end());
    return files;
}

QList<QByteArray> Listed(const QString& root, QStringList* inOrder = nullptr)
{
    QStringList files;
    BuildFileList({MakeDirectoryEntry(root, {u"*.*"_s}, true)}, files, [](const QString&) {});
    if (inOrder)
        *inOrder = files;
    QList<QByteArray> bytes;
    for (const QString& file : files)
        bytes.append(FsEncode(file));
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray Show(const QList<QByteArray>& list)
{
    QByteArray text;
    for (const QByteArray& item : list)
        text += "\n  " + item.toPercentEncoding("/");
    return text;
}

// Each tree is made under root through the directory descriptor rootfd.
using TreeMaker = void (*)(int rootfd);

void DeepTree(int rootfd)
{
    // 25 levels of 200-byte names: the deepest paths are over 5000 bytes.
    int fd = ::dup(rootfd);
    for (int level = 0; level < 25; ++level) {
        const QByteArray name = QByteArray(196, char('a' + level % 26)) + QByteArray::number(1000 + level);
        MakeFile(fd, "file" + QByteArray::number(level) + ".txt", "level " + QByteArray::number(level));
        MakeDir(fd, name);
        const int sub = OpenDir(fd, name);
        ::close(fd);
        fd = sub;
        QVERIFY(fd >= 0);
    }
    MakeFile(fd, "bottom.txt", "bottom");
    MakeFile(fd, ".hidden.txt", "never listed");
    ::close(fd);
}

void OddNames(int rootfd)
{
    MakeFile(rootfd, "caf\xE9.txt", "latin-1");
    MakeFile(rootfd, "\xFF\xFE\x80.bin", "no utf-8 at all");
    MakeFile(rootfd, "\xED\xA0\x80surrogate.txt", "an encoded surrogate");
    MakeFile(rootfd, "\xEF\xBB\xBF" "bom.txt", "a byte-order mark");
    MakeFile(rootfd, "new\nline.txt", "a line break");
    MakeFile(rootfd, "tab\tand\rreturn.txt", "controls");
    MakeFile(rootfd, "trailing space.txt ", "blank at the end");
    MakeFile(rootfd, QByteArray(251, 'n') + ".txt", "255 bytes");
    MakeFile(rootfd, QByteArray(126, '\xC3').replace("\xC3", "\xC3\xA9") + "x.t", "255 bytes of two-byte letters");
    MakeFile(rootfd, ".hidden", "never listed");
    MakeDir(rootfd, "sub\xFF");
    const int sub = OpenDir(rootfd, "sub\xFF");
    MakeFile(sub, "inner\n.txt", "below a non-UTF-8 directory");
    MakeDir(sub, ".git");
    const int git = OpenDir(sub, ".git");
    MakeFile(git, "config", "inside a hidden directory");
    ::close(git);
    ::close(sub);
}

void LinkCycle(int rootfd)
{
    MakeDir(rootfd, "a");
    const int a = OpenDir(rootfd, "a");
    MakeFile(a, "one.txt", "1");
    MakeLink(a, "up", "..");
    MakeLink(a, "self", ".");
    MakeDir(a, "b");
    const int b = OpenDir(a, "b");
    MakeFile(b, "two.txt", "2");
    MakeLink(b, "back-to-a", "../../a");
    MakeLink(b, "to-c", "../../c"); // not on the way down: entered
    ::close(b);
    ::close(a);
    MakeDir(rootfd, "c");
    const int c = OpenDir(rootfd, "c");
    MakeFile(c, "three.txt", "3");
    MakeLink(c, "to-b", "../a/b"); // from a/b/to-c a way back down; from the root a new way in
    ::close(c);
}

void LinkChains(int rootfd)
{
    // 400 links each naming the next, the last a file: beyond 40 hops they cannot be
    // resolved (ELOOP) and are plain entries.
    MakeFile(rootfd, "target.txt", "end of the chain");
    for (int i = 0; i < 400; ++i) {
        const QByteArray next = i == 399 ? QByteArray("target.txt") : "link" + QByteArray::number(i + 1);
        MakeLink(rootfd, "link" + QByteArray::number(i), next);
    }
    // 400 directories, each reached from the one before through a link; they stand in
    // a hidden directory, so the chain is walked once, from "start".
    MakeDir(rootfd, ".chain");
    const int d = OpenDir(rootfd, ".chain");
    for (int i = 0; i < 400; ++i) {
        const QByteArray name = "dir" + QByteArray::number(i);
        MakeDir(d, name);
        const int sub = OpenDir(d, name);
        MakeFile(sub, "f.txt", name);
        if (i < 399)
            MakeLink(sub, "next", "../dir" + QByteArray::number(i + 1));
        ::close(sub);
    }
    ::close(d);
    MakeLink(rootfd, "start", ".chain/dir0");
}

void Comb(int rootfd)
{
    // 150 levels, each with a file, a leaf directory and the way on: every level waits
    // for its leaf while the deeper ones are searched, more than keep a descriptor.
    int fd = ::dup(rootfd);
    for (int level = 0; level < 150; ++level) {
        MakeFile(fd, "f" + QByteArray::number(level) + ".txt", "level");
        MakeDir(fd, "b");
        const int leaf = OpenDir(fd, "b");
        MakeFile(leaf, "leaf.txt", "leaf");
        ::close(leaf);
        MakeDir(fd, "a");
        const int sub = OpenDir(fd, "a");
        ::close(fd);
        fd = sub;
        QVERIFY(fd >= 0);
    }
    MakeFile(fd, "bottom.txt", "bottom");
    ::close(fd);
}

} // namespace

class TestOddTrees : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsWhatTheWalkFinds_data();
    void listsWhatTheWalkFinds();
    void renameRunKeepsNameBytes();
};

void TestOddTrees::listsWhatTheWalkFinds_data()
{
    QTest::addColumn<void*>("maker");
    QTest::newRow("paths beyond PATH_MAX") << reinterpret_cast<void*>(&DeepTree);
    QTest::newRow("odd names") << reinterpret_cast<void*>(&OddNames);
    QTest::newRow("cycle of directory links") << reinterpret_cast<void*>(&LinkCycle);
    QTest::newRow("400 chained links") << reinterpret_cast<void*>(&LinkChains);
    QTest::newRow("comb of 150 levels") << reinterpret_cast<void*>(&Comb);
}

void TestOddTrees::listsWhatTheWalkFinds()
{
    QFETCH(void*, maker);
    QTemporaryDir dir;
    const int rootfd = ::open(FsEncode(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(rootfd >= 0);
    reinterpret_cast<TreeMaker>(maker)(rootfd);
    ::close(rootfd);
    if (QTest::currentTestFailed())
        return RawFs::RemoveTree(dir.path());

    const QList<QByteArray> expected = ExpectedFiles(dir.path());
    QStringList inOrder;
    const QList<QByteArray> listed = Listed(dir.path(), &inOrder);
    RawFs::RemoveTree(dir.path());

    QVERIFY(!expected.isEmpty());
    QVERIFY2(listed == expected, QByteArray("listed:" + Show(listed) + "\nexpected:" + Show(expected)).constData());
    QCOMPARE(QSet<QString>(inOrder.cbegin(), inOrder.cend()).size(), inOrder.size());
}

// A rename run over the odd names and the deep tree: every file ends under exactly one
// name, the one the log gives, with every byte of it; nothing is lost. Paths beyond
// PATH_MAX cannot be renamed by path, so those fail and stay.
void TestOddTrees::renameRunKeepsNameBytes()
{
    QTemporaryDir dir;
    const int rootfd = ::open(FsEncode(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    OddNames(rootfd);
    MakeDir(rootfd, "deep");
    const int deep = OpenDir(rootfd, "deep");
    DeepTree(deep);
    ::close(deep);
    ::close(rootfd);
    const QList<QByteArray> before = ExpectedFiles(dir.path());

    Job job;
    job.Mask = u"%ofname%"_s; // the extension goes, so even 255-byte names fit
    job.Entries = {MakeDirectoryEntry(dir.path(), {u"*.*"_s}, true)};
    QStringList log;
    StopFlag stop;
    RunHooks hooks;
    hooks.log = [&](const QString& line) { log.append(line); };
    RunJob(job, stop, hooks);

    int renamed = 0;
    for (const QByteArray& source : before) {
        const QString sourceText = FsDecode(source);
        const qsizetype slash = source.lastIndexOf('/');
        const QByteArray name = source.mid(slash + 1);
        const qsizetype dot = name.lastIndexOf('.');
        const QByteArray body = dot > 0 ? name.left(dot) : name;
        const QByteArray destination = source.left(slash + 1) + body;
        const QString success = u"Renaming: "_s + sourceText + u" to: "_s + FsDecode(destination);
        const QString failure = u"Failed to Rename: "_s + sourceText;
        const QByteArray what = source.toPercentEncoding("/");
        QCOMPARE(FsEncode(success), "Renaming: " + source + " to: " + destination);
        if (log.contains(success)) {
            ++renamed;
            if (source.size() < PATH_MAX) {
                QVERIFY2(!RawFs::Exists(sourceText), what.constData());
                QVERIFY2(RawFs::Exists(FsDecode(destination)), what.constData());
            }
        } else {
            QVERIFY2(log.contains(failure), QByteArray("no line for " + what).constData());
            QVERIFY2(source.size() >= PATH_MAX, QByteArray("a short path failed: " + what).constData());
        }
    }
    QVERIFY(renamed > 10);
    QCOMPARE(log.last(), u"Task complete!"_s);
    // Nothing lost: as many files as before, under the new names where renamed.
    QCOMPARE(ExpectedFiles(dir.path()).size(), before.size());
    RawFs::RemoveTree(dir.path());
}

QTEST_GUILESS_MAIN(TestOddTrees)
#include "tst_oddtrees.moc"
