// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileList.h"
#include "PlanJob.h"
#include "FsName.h"
#include "Job.h"
#include "PathText.h"
#include "RawFs.h"

#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// "@" in a path stands for the fixture's root (without its separator).
static JobEntry Entry(const QString& kind, const QString& path, const QString& filters = {},
                      const QString& options = {})
{
    // File entries need only a kind and a path, so filters and options default to empty; a
    // directory entry with empty filters lists nothing.
    return JobEntry{kind, path, filters, options};
}

// The tests of buildFileList and logsTwoLinesAndAppends read one tree made under m_dir and must
// leave it unchanged. The others make a temporary directory of their own, so links, locked
// directories and removed files cannot disturb the expected lists.
class TestFileList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs a slot once for each row of the slot with the same name plus _data, so the two
    // names must stay paired.
    void filterText_data();
    void filterText();
    void filterTakes_data();
    void filterTakes();

    void buildFileList_data();
    void buildFileList();
    void logsTwoLinesAndAppends();
    void caseTwinsInOneSearch_data();
    void caseTwinsInOneSearch();
    void linksAndCycles();
    void namesThatAreNotUtf8();
    void pathsLongerThanPathMax();
    void unsearchableDirectoriesAreReported();
    void keptListHoldsUntilADirectoryChanges_data();
    void keptListHoldsUntilADirectoryChanges();
    void keptListNeedsSettledDirectories();
    void planFromKeptListOutlivesIt();
    void stoppedListIsNotKept();

private:
    // The tree sits one level below the temporary directory, and every expected path is built from
    // this text.
    QString root() const { return m_dir.path() + u"/tree"_s; }
    QStringList build(const QList<JobEntry>& entries);

    QTemporaryDir m_dir;
};

void TestFileList::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Created out of the order expected, so the listing order cannot pass for sorting.
    const QString r = root();
    // The first path makes the root itself. The two names starting with a dot are there to be left
    // out, even from a recursive search for every file.
    for (const QString& d : {u"/"_s, u"/M"_s, u"/M/deep"_s, u"/c"_s, u"/.hiddendir"_s, u"/.hiddendir/in"_s})
        QVERIFY(QDir().mkpath(r + d));
    // These names carry the edge cases: mixed case for the order, c.jpeg for an extension longer
    // than the filter, a trailing blank in "t.jpg ", a name without extension, and hidden files at
    // several depths. The directory c and the file c.jpeg show where a directory's contents fall
    // among files.
    for (const QString& f : {u"Z.jpg"_s, u"n.jpg"_s, u"README"_s, u"c.jpeg"_s, u"b.jpg"_s, u"A.JPG"_s,
                             u"t.jpg "_s, u".hidden.jpg"_s, u"M/a.jpg"_s, u"M/deep/x.jpg"_s, u"M/keep.png"_s,
                             u"c/q.jpg"_s, u".hiddendir/h.jpg"_s, u".hiddendir/in/i.jpg"_s})
        QVERIFY(RawFs::WriteFile(r + u'/' + f, "x"));
}

void TestFileList::cleanupTestCase()
{
    RawFs::RemoveTree(m_dir.path());
}

// Puts the root in for "@", lists, then turns the root back into "@", so the tables can be written
// without knowing the temporary path. A path such as "relative/x" passes through both steps
// unchanged.
QStringList TestFileList::build(const QList<JobEntry>& entries)
{
    QList<JobEntry> resolved;
    // The entry is taken by value because its path is rewritten while the caller's list is const.
    for (JobEntry e : entries) {
        e.Path.replace(u'@', root());
        resolved.append(e);
    }
    QStringList files;
    // The empty last argument is the log callback; a list can be built without one.
    BuildFileList(resolved, files, {});
    for (QString& f : files)
        f.replace(root(), u"@"_s);
    return files;
}

// Each "*" and each ";" becomes one blank and the rest stays. "*.jpg;*.png;" thus gives " .jpg", a
// blank for the semicolon, " .png" and a final blank. Text holding "*.*" anywhere collapses to
// just "*.*".
void TestFileList::filterText_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two patterns") << u"*.jpg;*.png;"_s << u" .jpg  .png "_s;
    QTest::newRow("every file beside others") << u"*.jpg;*.*;"_s << u"*.*"_s;
    QTest::newRow("every file in the middle of text") << u"x*.*y"_s << u"*.*"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("star alone") << u"*;"_s << u"  "_s;
    QTest::newRow("no wildcard") << u"jpg;"_s << u"jpg "_s;
    QTest::newRow("commas stay") << u"*.a,*.b"_s << u" .a, .b"_s;
}

void TestFileList::filterText()
{
    QFETCH(QString, filters);
    QFETCH(QString, expected);
    QCOMPARE(FilterTextOf(filters), expected);
}

// A name's extension runs from its last dot, is trimmed and has a-z upper-cased, and is then
// looked for as a substring of the filter text treated the same way. With " .JPG ", "a.jp" gives
// ".JP", which is found, while "a.jpeg" gives ".JPEG", which is not.
void TestFileList::filterTakes_data()
{
    QTest::addColumn<QString>("filters");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::newRow("same case") << u"*.jpg;"_s << u"a.jpg"_s << true;
    QTest::newRow("upper-case name") << u"*.jpg;"_s << u"a.JPG"_s << true;
    QTest::newRow("upper-case filter") << u"*.JPG;"_s << u"a.jpg"_s << true;
    QTest::newRow("shorter extension is a substring") << u"*.jpg;"_s << u"a.jp"_s << true;
    QTest::newRow("one letter") << u"*.jpg;"_s << u"a.j"_s << true;
    QTest::newRow("longer extension") << u"*.jpg;"_s << u"a.jpeg"_s << false;
    QTest::newRow("second pattern") << u"*.jpg;*.png;"_s << u"a.pn"_s << true;
    QTest::newRow("name part of pattern ignored") << u"photo*.jpg;"_s << u"b.jpg"_s << true;
    // Having no extension has to be a case of its own: an empty text is a substring of everything
    // and would otherwise be taken by every filter.
    QTest::newRow("no extension") << u"*.jpg;"_s << u"README"_s << false;
    QTest::newRow("no extension, every file") << u"*.*;"_s << u"README"_s << true;
    // A dot at the very start begins a hidden name, not an extension, so this name counts as
    // having none.
    QTest::newRow("leading dot only") << u"*.profile;"_s << u".profile"_s << false;
    QTest::newRow("last dot counts") << u"*.tar;"_s << u"photo.tar.gz"_s << false;
    QTest::newRow("last dot counts, match") << u"*.gz;"_s << u"photo.tar.gz"_s << true;
    // The extension is the single dot, which occurs in " .JPG ".
    QTest::newRow("trailing dot is an extension") << u"*.jpg;"_s << u"a."_s << true;
    QTest::newRow("trailing blank trimmed") << u"*.jpg;"_s << u"a.jpg "_s << true;
    // This row proves the trimming. A trailing blank would be found anyway, since the filter text
    // " .jpg " has one after the extension, but a tab occurs nowhere in it.
    QTest::newRow("trailing tab trimmed") << u"*.jpg;"_s << u"a.jpg\t"_s << true;
    QTest::newRow("empty filters") << QString() << u"a.jpg"_s << false;
    QTest::newRow("star alone") << u"*;"_s << u"a.jpg"_s << false;
    // The filter text is "jpg " without a dot, so ".JPG" cannot be found in it.
    QTest::newRow("extension without dot") << u"jpg;"_s << u"a.jpg"_s << false;
    QTest::newRow("question mark is a character") << u"*.jp?;"_s << u"a.jpg"_s << false;
    QTest::newRow("question mark matches itself") << u"*.jp?;"_s << u"a.jp?"_s << true;
    // Upper-casing stops at ASCII: the filter keeps its small é while the name has a capital one,
    // and the two differ.
    QTest::newRow("only a-z upper-cased") << u"*.jpé;"_s << u"a.JPÉ"_s << false;
    QTest::newRow("other letters agree exactly") << u"*.jpé;"_s << u"a.JPé"_s << true;
}

void TestFileList::filterTakes()
{
    QFETCH(QString, filters);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    // The filter is made from the converted text, not from the raw patterns, so both steps are
    // tested together.
    QCOMPARE(ExtensionFilter(FilterTextOf(filters)).takes(name), taken);

    // The listing decides on the name's bytes; it must agree.
    QTemporaryDir dir;
    // The directory holds this one file, so the listing can only be that file or empty.
    QVERIFY(RawFs::WriteFile(dir.filePath(name), "x"));
    QStringList found;
    // The search succeeds even when no file matches; only the found list tells the difference.
    QVERIFY(FindFiles(dir.path(), found, FilterTextOf(filters), false));
    // The listing skips names that start with a dot while the filter does not look at that, so a
    // row whose filter takes a hidden name would still expect an empty listing.
    const QStringList expected = taken && !name.startsWith(u'.') ? QStringList{dir.filePath(name)} : QStringList{};
    QCOMPARE(found, expected);
}

void TestFileList::buildFileList_data()
{
    QTest::addColumn<QList<JobEntry>>("entries");
    QTest::addColumn<QStringList>("expected");

    const QString dir = u"Directory"_s;
    // Plain byte order would put Z.jpg right after A.JPG, before the small letters. c.jpeg is
    // absent because ".JPEG" does not occur in the filter text.
    const QStringList flat{u"@/A.JPG"_s, u"@/b.jpg"_s, u"@/n.jpg"_s, u"@/t.jpg "_s, u"@/Z.jpg"_s};
    // A directory's files stand where its name sorts among its siblings: c falls between b.jpg and
    // n.jpg, and so does M. The same holds one level down, where a.jpg comes before the contents
    // of deep.
    const QStringList deep{u"@/A.JPG"_s,   u"@/b.jpg"_s,        u"@/c/q.jpg"_s, u"@/M/a.jpg"_s,
                           u"@/M/deep/x.jpg"_s, u"@/n.jpg"_s, u"@/t.jpg "_s,   u"@/Z.jpg"_s};

    QTest::newRow("no entries") << QList<JobEntry>{} << QStringList{};
    QTest::newRow("one level, case-insensitive order")
        << QList<JobEntry>{Entry(dir, u"@/"_s, u"*.jpg;"_s)} << flat;
    // With or without the final separator the results read "@/A.JPG", never with a doubled or
    // missing slash.
    QTest::newRow("path without separator") << QList<JobEntry>{Entry(dir, u"@"_s, u"*.jpg;"_s)} << flat;
    QTest::newRow("recursive, depth first, interleaved")
        << QList<JobEntry>{Entry(dir, u"@/"_s, u"*.jpg;"_s, u"[RECURSIVE]"_s)} << deep;
    // The option is looked for inside the text, so other words around it do no harm, but its case
    // must match.
    QTest::newRow("recursive between other words")
        << QList<JobEntry>{Entry(dir, u"@"_s, u"*.jpg;"_s, u"x [RECURSIVE] y"_s)} << deep;
    QTest::newRow("recursive in lower case is not")
        << QList<JobEntry>{Entry(dir, u"@"_s, u"*.jpg;"_s, u"[recursive]"_s)} << flat;
    QTest::newRow("kind in capitals") << QList<JobEntry>{Entry(u"DIRECTORY"_s, u"@"_s, u"*.jpg;"_s)} << flat;
    // The directory c comes before c.jpeg because names are compared level by level, "c" against
    // "c.jpeg". Comparing whole paths by their characters would turn this round, since "." sorts
    // before "/".
    QTest::newRow("every file, no hidden ones")
        << QList<JobEntry>{Entry(dir, u"@"_s, u"*.png;*.*;"_s, u"[RECURSIVE]"_s)}
        << QStringList{u"@/A.JPG"_s,  u"@/b.jpg"_s,        u"@/c/q.jpg"_s,     u"@/c.jpeg"_s,
                       u"@/M/a.jpg"_s, u"@/M/deep/x.jpg"_s, u"@/M/keep.png"_s, u"@/n.jpg"_s,
                       u"@/README"_s,  u"@/t.jpg "_s,       u"@/Z.jpg"_s};
    QTest::newRow("empty filters") << QList<JobEntry>{Entry(dir, u"@"_s, QString(), u"[RECURSIVE]"_s)}
                                   << QStringList{};
    QTest::newRow("missing directory") << QList<JobEntry>{Entry(dir, u"@/nothing"_s, u"*.*;"_s)} << QStringList{};
    QTest::newRow("directory entry naming a file")
        << QList<JobEntry>{Entry(dir, u"@/b.jpg"_s, u"*.*;"_s)} << QStringList{};
    // An empty path must not fall back to the current directory or to the file system's root,
    // least of all in a recursive search.
    QTest::newRow("empty directory path") << QList<JobEntry>{Entry(dir, QString(), u"*.*;"_s, u"[RECURSIVE]"_s)}
                                          << QStringList{};
    // Any kind other than Directory puts its path on the list without looking at the disk, as the
    // kind "Folder" shows here.
    QTest::newRow("file entries kept as they are, missing or a directory")
        << QList<JobEntry>{Entry(u"File"_s, u"@/gone.jpg"_s), Entry(u"Folder"_s, u"@/M"_s),
                           Entry(u"File"_s, u"relative/x"_s)}
        << QStringList{u"@/gone.jpg"_s, u"@/M"_s, u"relative/x"_s};
    QTest::newRow("file entries differing in case are two files")
        << QList<JobEntry>{Entry(u"File"_s, u"@/b.jpg"_s), Entry(u"File"_s, u"@/B.JPG"_s)}
        << QStringList{u"@/b.jpg"_s, u"@/B.JPG"_s};
    QTest::newRow("the same path twice is one")
        << QList<JobEntry>{Entry(u"File"_s, u"@/b.jpg"_s), Entry(u"File"_s, u"@/b.jpg"_s)}
        << QStringList{u"@/b.jpg"_s};
    // The first mention fixes a file's place. The directory then adds its other files in order and
    // passes over n.jpg.
    QTest::newRow("file before its directory keeps its place")
        << QList<JobEntry>{Entry(u"File"_s, u"@/n.jpg"_s), Entry(dir, u"@"_s, u"*.jpg;"_s)}
        << QStringList{u"@/n.jpg"_s, u"@/A.JPG"_s, u"@/b.jpg"_s, u"@/t.jpg "_s, u"@/Z.jpg"_s};
    // Duplicates are found by exact text. N.JPG does not exist in the tree, yet it stays and does
    // not keep n.jpg off the list.
    QTest::newRow("a file in another case than on disk stays beside it")
        << QList<JobEntry>{Entry(u"File"_s, u"@/N.JPG"_s), Entry(dir, u"@"_s, u"*.jpg;"_s)}
        << QStringList{u"@/N.JPG"_s, u"@/A.JPG"_s, u"@/b.jpg"_s, u"@/n.jpg"_s, u"@/t.jpg "_s, u"@/Z.jpg"_s};
    // The second search finds all eight files, but five are already listed, so only the three from
    // subdirectories are appended. The result is not sorted again as a whole.
    QTest::newRow("overlapping directory entries")
        << QList<JobEntry>{Entry(dir, u"@"_s, u"*.jpg;"_s), Entry(dir, u"@/"_s, u"*.jpg;"_s, u"[RECURSIVE]"_s)}
        << flat + QStringList{u"@/c/q.jpg"_s, u"@/M/a.jpg"_s, u"@/M/deep/x.jpg"_s};
    QTest::newRow("subdirectory entry")
        << QList<JobEntry>{Entry(dir, u"@/M/"_s, u"*.png;"_s)} << QStringList{u"@/M/keep.png"_s};
}

void TestFileList::buildFileList()
{
    QFETCH(QList<JobEntry>, entries);
    QFETCH(QStringList, expected);
    QCOMPARE(build(entries), expected);
}

void TestFileList::logsTwoLinesAndAppends()
{
    QStringList lines;
    // The list starts with one path the search will find again and one text that is no file of the
    // tree, to show that both survive and keep their places.
    QStringList files{root() + u"/b.jpg"_s, u"kept"_s};
    BuildFileList({Entry(u"Directory"_s, root(), u"*.jpg;"_s)}, files,
                  [&](const QString& line) { lines.append(line); });
    QCOMPARE(lines, (QStringList{u"Building file list..."_s, u"Built file list!"_s}));
    // What the list held stays first, and b.jpg is not listed again.
    QCOMPARE(files, (QStringList{root() + u"/b.jpg"_s, u"kept"_s, root() + u"/A.JPG"_s, root() + u"/n.jpg"_s,
                                 root() + u"/t.jpg "_s, root() + u"/Z.jpg"_s}));
}

void TestFileList::caseTwinsInOneSearch_data()
{
    QTest::addColumn<QStringList>("names");    // files to make; a '/' makes the directory too
    QTest::addColumn<QStringList>("expected"); // the list, relative to the directory
    QTest::newRow("two files") << QStringList{u"a.jpg"_s, u"A.JPG"_s, u"b.jpg"_s}
                               << QStringList{u"A.JPG"_s, u"a.jpg"_s, u"b.jpg"_s};
    // "S" has the lower byte, so everything in Sub comes before anything in sub. The two
    // directories are not merged, although their names are equal without regard to case. Making
    // both needs a case-sensitive file system.
    QTest::newRow("two directories") << QStringList{u"sub/x.jpg"_s, u"Sub/x.jpg"_s, u"Sub/y.jpg"_s}
                                     << QStringList{u"Sub/x.jpg"_s, u"Sub/y.jpg"_s, u"sub/x.jpg"_s};
    // In UTF-8 the capital is C3 89 and the small letter C3 A9, so the capital comes first.
    QTest::newRow("beyond ASCII") << QStringList{u"\u00e9.jpg"_s, u"\u00c9.JPG"_s}
                                  << QStringList{u"\u00c9.JPG"_s, u"\u00e9.jpg"_s};
    QTest::newRow("no twins") << QStringList{u"a.jpg"_s, u"ab.jpg"_s, u"\u00e9.jpg"_s}
                              << QStringList{u"a.jpg"_s, u"ab.jpg"_s, u"\u00e9.jpg"_s};
}

// Names equal without regard to case are different files here, and both are listed,
// side by side in the case-insensitive order, the tie broken by their bytes.
void TestFileList::caseTwinsInOneSearch()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    for (const QString& name : names) {
        // A bare file name has no directory part, and "." then stands for the temporary directory,
        // which exists already.
        QVERIFY(QDir(dir.path()).mkpath(DirectoryPart(name).isEmpty() ? u"."_s : DirectoryPart(name)));
        QVERIFY(RawFs::WriteFile(dir.filePath(name), "x"));
    }
    QStringList files;
    BuildFileList({Entry(u"Directory"_s, dir.path(), u"*.jpg;"_s, u"[RECURSIVE]"_s)}, files, {});
    // Cuts off the directory and the separator after it, leaving names as the table has them.
    for (QString& f : files)
        f.remove(0, dir.path().size() + 1);
    QCOMPARE(files, expected);
}

void TestFileList::linksAndCycles()
{
    QTemporaryDir dir;
    const QString r = dir.path();
    QVERIFY(QDir().mkpath(r + u"/a"_s));
    QVERIFY(RawFs::WriteFile(r + u"/a/x.jpg"_s, "x"));
    // Link targets are relative to the directory holding the link, so ".." inside a leads to the
    // top and "." leads to a itself.
    QCOMPARE(::symlink("..", FsEncode(r + u"/a/up"_s).constData()), 0);      // back to the top
    QCOMPARE(::symlink(".", FsEncode(r + u"/a/self"_s).constData()), 0);     // onto itself
    QCOMPARE(::symlink("a", FsEncode(r + u"/b"_s).constData()), 0);          // a second way into a
    QCOMPARE(::symlink("a/x.jpg", FsEncode(r + u"/f.jpg"_s).constData()), 0); // a link to a file
    QCOMPARE(::symlink("nowhere", FsEncode(r + u"/g.jpg"_s).constData()), 0); // dangling

    QStringList found;
    QVERIFY(FindFiles(r, found, u" .jpg "_s, true));
    // The files of a are listed by both ways in, so a directory is not skipped merely for having
    // been seen before. The links up and self add nothing because they lead back to a directory
    // the search is already inside. The dangling link is listed like a file.
    QCOMPARE(found, (QStringList{r + u"/a/x.jpg"_s, r + u"/b/x.jpg"_s, r + u"/f.jpg"_s, r + u"/g.jpg"_s}));

    // Without recursion a link to a directory is still a directory: not listed.
    found.clear();
    // With "*.*" the names up and self would be taken as files without extension if the listing
    // did not look at what the links lead to.
    QVERIFY(FindFiles(r + u"/a"_s, found, u"*.*"_s, false));
    QCOMPARE(found, QStringList{r + u"/a/x.jpg"_s});
}

void TestFileList::namesThatAreNotUtf8()
{
    QTemporaryDir dir;
    const QString r = dir.path() + u'/';
    // The lone byte E9 is not valid UTF-8, so this name tests that decoding and encoding give the
    // same bytes back.
    const QByteArray latin1 = "caf\xE9.jpg";
    // The literal is split because a hex escape takes in every hex digit that follows, and the "a"
    // is one.
    const QByteArray lowerE = "\xC3\xA9" "a.jpg"; // éa.jpg
    const QByteArray upperE = "\xC3\x89" "b.jpg"; // Éb.jpg: after éa.jpg without regard to case
    for (const QByteArray& name : {upperE, latin1, lowerE})
        QVERIFY(RawFs::WriteFile(r + FsDecode(name), "x"));

    QStringList found;
    QVERIFY(FindFiles(r, found, u"*.*"_s, false));
    QCOMPARE(found.size(), 3);
    // Comparing bytes shows that the file could be opened again under its real name. The name
    // beginning with "c" comes first; the other two tie on the first letter without regard to
    // case, and "a" then comes before "b", against their byte order.
    QCOMPARE(FsEncode(found.at(0)), FsEncode(r) + latin1);
    QCOMPARE(FsEncode(found.at(1)), FsEncode(r) + lowerE);
    QCOMPARE(FsEncode(found.at(2)), FsEncode(r) + upperE);
    RawFs::RemoveTree(dir.path());
}

// Removes a tree through directory descriptors, for paths that no single call can take.
static void RemoveBelow(int parent, const char* name)
{
    // Each call gets a single name relative to an open directory, so the depth of the tree never
    // makes a path too long. O_NOFOLLOW makes a link fail to open, and it is then removed as a
    // link, not followed.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd >= 0) {
        // The stream takes over the descriptor, so closedir closes it too. It must stay open until
        // the children are gone, as the recursion works through fd.
        DIR* d = ::fdopendir(fd);
        QStringList names;
        while (const dirent* e = ::readdir(d)) {
            // Latin-1 maps each byte to one character and back, so a name with any bytes returns
            // unchanged. The names are gathered first so that nothing is removed while the
            // directory is still being read.
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.append(QString::fromLatin1(e->d_name));
        }
        for (const QString& n : names)
            RemoveBelow(fd, n.toLatin1().constData());
        ::closedir(d);
        ::unlinkat(parent, name, AT_REMOVEDIR);
    } else {
        ::unlinkat(parent, name, 0);
    }
}

void TestFileList::pathsLongerThanPathMax()
{
    QTemporaryDir dir;
    const QByteArray level(200, 'd');
    int fd = ::open(FsEncode(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    // fd moves down the tree and is closed at each level; this copy stays at the top for the
    // removal.
    const int top = ::dup(fd);
    // Each level adds 201 characters with its separator, so 25 levels add 5025, more than the 4096
    // bytes of PATH_MAX on Linux. The directories therefore have to be made one name at a time.
    for (int i = 0; i < 25; ++i) {
        QCOMPARE(::mkdirat(fd, level.constData(), 0755), 0);
        const int next = ::openat(fd, level.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        QVERIFY(fd >= 0);
    }
    const int file = ::openat(fd, "bottom.jpg", O_CREAT | O_WRONLY, 0644);
    QVERIFY(file >= 0);
    ::close(file);
    ::close(fd);

    QStringList found;
    // The result is only stored here, because a failing QVERIFY returns at once and would leave
    // the deep tree behind. The checks come after the removal.
    const bool ran = FindFiles(dir.path(), found, u" .jpg "_s, true);
    RemoveBelow(top, level.constData());
    ::close(top);
    QVERIFY(ran);
    QCOMPARE(found.size(), 1);
    // 5025 characters of directories and 11 for "/bottom.jpg" exceed 5000 even before the
    // temporary path is counted.
    QVERIFY(found.at(0).size() > 5000);
    QVERIFY(found.at(0).endsWith(u'/' + QString::fromLatin1(level) + u"/bottom.jpg"_s));
}

void TestFileList::unsearchableDirectoriesAreReported()
{
    QTemporaryDir dir;
    const QString r = dir.path();
    // Opens the top directory to other users, since the listing below runs with the access of
    // nobody.
    QCOMPARE(::chmod(FsEncode(r).constData(), 0755), 0);
    for (const QString& f : {u"a.jpg"_s, u"locked/b.jpg"_s, u"open/c.jpg"_s, u"open/locked too/d.jpg"_s}) {
        QVERIFY(QDir(r).mkpath(DirectoryPart(f).isEmpty() ? u"."_s : DirectoryPart(f)));
        QVERIFY(RawFs::WriteFile(r + u'/' + f, "x"));
    }
    for (const QString& locked : {u"/locked"_s, u"/open/locked too"_s})
        QCOMPARE(::chmod(FsEncode(r + locked).constData(), 0), 0);
    // One name of 5000 characters is longer than a file name may be, which gives an error other
    // than denied access.
    const QString tooLong = r + u'/' + QString(5000, u'n');

    QStringList lines;
    QStringList warnings;
    QStringList files;
    {
        // As root a locked directory would still be open to the test.
        RawFs::AccessAsNobody nobody;
        // A missing directory is no trouble to report: it simply holds nothing.
        BuildFileList({Entry(u"Directory"_s, r, u"*.jpg;"_s, u"[RECURSIVE]"_s),
                       Entry(u"Directory"_s, r + u"/missing"_s, u"*.*"_s),
                       Entry(u"Directory"_s, tooLong, u"*.*"_s)},
                      files, [&](const QString& line) { lines.append(line); },
                      [&](const QString& warning) { warnings.append(warning); });
    }
    // Access is given back before the comparisons, since a failing one returns at once and the
    // locked directories could then not be cleared away.
    for (const QString& locked : {u"/locked"_s, u"/open/locked too"_s})
        ::chmod(FsEncode(r + locked).constData(), 0755);

    // A locked directory costs only its own files; the search goes on with its siblings and with
    // the remaining entries.
    QCOMPARE(files, (QStringList{r + u"/a.jpg"_s, r + u"/open/c.jpg"_s}));
    QCOMPARE(lines, (QStringList{u"Building file list..."_s, u"Built file list!"_s}));
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    // Warnings come in the order the directories are met and through their own callback, so the
    // log keeps its two lines. The missing directory has no line here.
    QCOMPARE(warnings, (QStringList{u"Cannot search directory "_s + r + u"/locked: "_s + denied,
                                    u"Cannot search directory "_s + r + u"/open/locked too: "_s + denied,
                                    u"Cannot search directory "_s + tooLong + u": "_s
                                        + QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))}));
}

namespace {

// Builds the list of entries and keeps it as if listed long after the tree was made.
std::vector<PlanPath> BuildAndKeep(FileListCache& cache, const QList<JobEntry>& entries, qint64 listedNs)
{
    // The store is under shared ownership and goes to the cache together with the paths made in
    // it, so it can outlast this function.
    auto store = std::make_shared<PathStore>();
    std::vector<PlanPath> files;
    std::vector<FileId> ids;
    FileListTrace trace;
    BuildFileList(entries, *store, files, {}, {}, &ids, &trace);
    // The time of listing is passed in by the caller, so a test can appear to list long after its
    // last change without waiting for it.
    cache.keep(entries, store, files, ids, trace, listedNs);
    return files;
}

QStringList Texts(const std::vector<PlanPath>& paths)
{
    QStringList texts;
    for (const PlanPath& path : paths)
        texts.append(path.text());
    return texts;
}

// Ten seconds in nanoseconds, added to NowNs(). The value does not fit in 32 bits.
const qint64 Later = 10'000'000'000; // a listing this long after the tree was last changed

} // namespace

void TestFileList::keptListHoldsUntilADirectoryChanges_data()
{
    // A change is a verb followed by paths relative to the temporary directory, split at blanks,
    // so these paths cannot contain any.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("holds");
    QTest::newRow("nothing") << u""_s << true;
    // Writing to an existing file leaves its directory's modification time alone, and the list of
    // names is still right. Adding, removing or renaming a file changes that time, and the list
    // must be dropped.
    QTest::newRow("a file's contents") << u"write t/a.jpg"_s << true;
    QTest::newRow("a file added deep down") << u"write t/s/deep/n.jpg"_s << false;
    QTest::newRow("a file removed") << u"remove t/s/b.jpg"_s << false;
    QTest::newRow("a file renamed") << u"rename t/a.jpg t/c.jpg"_s << false;
    // The directory comes back under the same path but is a new one, without x.jpg, so an equal
    // path is not enough for the list to hold.
    QTest::newRow("a subdirectory made anew") << u"renew t/s/deep"_s << false;
}

void TestFileList::keptListHoldsUntilADirectoryChanges()
{
    QFETCH(QString, change);
    QFETCH(bool, holds);
    QTemporaryDir dir;
    const QString t = dir.path() + u"/t"_s;
    QVERIFY(QDir().mkpath(t + u"/s/deep"_s));
    for (const QString& f : {u"a.jpg"_s, u"s/b.jpg"_s, u"s/deep/x.jpg"_s})
        QVERIFY(RawFs::WriteFile(t + u'/' + f, "x"));
    const QList<JobEntry> entries{Entry(u"Directory"_s, t, u"*.jpg;"_s, u"[RECURSIVE]"_s)};
    FileListCache cache;
    const std::vector<PlanPath> built = BuildAndKeep(cache, entries, NowNs() + Later);

    const QStringList words = change.split(u' ', Qt::SkipEmptyParts);
    // Word 0 is the verb, so paths start at 1. The index is not checked, and each branch asks only
    // for words its verb comes with.
    auto at = [&](int k) -> QString { return dir.path() + u'/' + words[k]; };
    // value(0) gives an empty text when there are no words, so the row without a change passes
    // through all branches.
    if (words.value(0) == u"write")
        QVERIFY(RawFs::WriteFile(at(1), "changed"));
    else if (words.value(0) == u"remove")
        QVERIFY(QFile::remove(at(1)));
    else if (words.value(0) == u"rename")
        QVERIFY(QFile::rename(at(1), at(2)));
    else if (words.value(0) == u"renew") {
        RawFs::RemoveTree(at(1));
        QVERIFY(QDir().mkpath(at(1)));
    }

    std::shared_ptr<const PathStore> store;
    std::vector<PlanPath> files;
    std::vector<FileId> ids;
    // Only a successful take fills the outputs with a usable list; files and ids then run in
    // parallel, one id for each file.
    QCOMPARE(cache.take(entries, store, files, ids), holds);
    if (holds) {
        QCOMPARE(Texts(files), Texts(built));
        QCOMPARE(ids.size(), files.size());
    }
    // Other entries never take the kept list.
    QVERIFY(!cache.take({Entry(u"Directory"_s, t, u"*.jpg;"_s)}, store, files, ids));
}

void TestFileList::keptListNeedsSettledDirectories()
{
    QTemporaryDir dir;
    QVERIFY(RawFs::WriteFile(dir.path() + u"/a.jpg"_s, "x"));
    std::shared_ptr<const PathStore> store;
    std::vector<PlanPath> files;
    std::vector<FileId> ids;
    const QList<JobEntry> directory{Entry(u"Directory"_s, dir.path(), u"*.jpg;"_s)};
    // Changed a moment before the listing: a change after it may not show in its times.
    FileListCache cache;
    // Same directory and entries as a list that would hold, but the listing time is now, right
    // after a.jpg was written, so the cache must refuse it.
    BuildAndKeep(cache, directory, NowNs());
    QVERIFY(!cache.take(directory, store, files, ids));
    // A file named by itself, or a directory that is not there, tells no times.
    for (const QList<JobEntry>& entries : {QList<JobEntry>{directory[0], Entry(u"File"_s, dir.path() + u"/a.jpg"_s)},
                                           QList<JobEntry>{Entry(u"Directory"_s, dir.path() + u"/none"_s)}}) {
        // Later rules out a recent change as the reason for the refusal. In the first case the
        // directory alone would do, and the added file entry spoils the whole list; in the second
        // the directory could appear at any time without the cache having a time to compare.
        BuildAndKeep(cache, entries, NowNs() + Later);
        QVERIFY(!cache.take(entries, store, files, ids));
    }
}

void TestFileList::planFromKeptListOutlivesIt()
{
    QTemporaryDir dir;
    for (const QString& f : {u"a.jpg"_s, u"b.jpg"_s})
        QVERIFY(RawFs::WriteFile(dir.path() + u'/' + f, "x"));
    Job job;
    // %Lead100% gives a number padded to three digits, so the second file, b.jpg, becomes
    // b_002.jpg.
    job.Mask = u"%ofname%_%Lead100%%oext%"_s;
    job.Entries = {Entry(u"Directory"_s, dir.path(), u"*.jpg;"_s)};
    FileListCache cache;
    BuildAndKeep(cache, job.Entries, NowNs() + Later);
    StopFlag stop;
    QStringList lines;
    RunHooks hooks;
    hooks.log = [&](const QString& line) { lines.append(line); };
    RunPlan plan = PlanJob(job, stop, hooks, nullptr, &cache);
    // The cache is emptied before the plan's paths are read, so the plan must hold on to whatever
    // their text needs.
    cache.clear();
    // The same two lines are logged with a filled cache as for a list built afresh.
    QCOMPARE(lines, QStringList({BuildingFileListText(), BuiltFileListText()}));
    QCOMPARE(plan.files.size(), size_t(2));
    QCOMPARE(plan.files[1].source.text(), dir.path() + u"/b.jpg"_s);
    QCOMPARE(plan.files[1].destination.text(), dir.path() + u"/b_002.jpg"_s);
}

void TestFileList::stoppedListIsNotKept()
{
    QTemporaryDir dir;
    // More names than a listing reads between two looks at the stop.
    for (int i = 0; i < 5000; ++i)
        QVERIFY(RawFs::WriteFile(dir.path() + u"/%1.jpg"_s.arg(i), ""));
    const QList<JobEntry> entries{Entry(u"Directory"_s, dir.path(), u"*.jpg;"_s)};
    StopFlag stop;
    // The stop is set before the search starts, so the outcome does not depend on timing.
    stop = true;
    PathStore store;
    std::vector<PlanPath> found;
    FileListTrace searched;
    FindFiles(dir.path(), store, found, u"*.*"_s, false, {}, nullptr, &searched, &stop);
    QVERIFY(found.empty());
    // The trace tells a search that was cut short from one that found nothing; the empty list
    // alone could not.
    QVERIFY(!searched.complete);

    FileListCache cache;
    auto kept = std::make_shared<PathStore>();
    std::vector<PlanPath> files;
    std::vector<FileId> ids;
    FileListTrace trace;
    BuildFileList(entries, *kept, files, {}, {}, &ids, &trace, &stop);
    // The listing time is far enough from the last change to be accepted, which leaves the stop as
    // the reason for the refusal below. A kept partial list would later pass for the whole
    // directory.
    cache.keep(entries, kept, files, ids, trace, NowNs() + Later);
    std::shared_ptr<const PathStore> taken;
    QVERIFY(!cache.take(entries, taken, files, ids));

    Job job;
    job.Mask = u"%ofname%%oext%"_s;
    job.Entries = entries;
    const RunPlan plan = PlanJob(job, stop, {}, nullptr, &cache);
    // A stopped plan says so and holds no files, so it cannot be mistaken for a job with nothing
    // to do.
    QVERIFY(plan.stopped);
    QVERIFY(plan.files.empty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestFileList)
#include "tst_filelist.moc"
