// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the fault tests: the injections every operation is tried with, and the
// loop that fails each call of an operation in turn.

#include "FaultShim.h"
#include "FsName.h"
#include "RawFs.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;


inline FaultArmFunction Arm;
inline FaultAlwaysFunction Always;
inline FaultDisarmFunction Disarm;

// One way for the system to fail: which calls, with what error, and what the file
// system lacks meanwhile.
struct Injection
{
    unsigned families;
    int err;
    bool sticky;
    // What the file system lacks, and the error that says so.
    unsigned lacking = 0;
    int lackingErr = 0;
    unsigned alsoLacking = 0;
    int alsoLackingErr = 0;
};

// A file system without unnamed temporary files, RENAME_NOREPLACE or hard links.
constexpr unsigned NoTmpFile = FaultTmpFile;
constexpr unsigned NoNoReplace = FaultNoReplace;
// A container or sandbox without /proc: an unnamed file cannot be given a name.
constexpr unsigned NoProc = FaultNoProc;

// The columns and rows of injections that every operation is tried with.
inline void AddInjectionRows()
{
    QTest::addColumn<unsigned>("families");
    QTest::addColumn<int>("err");
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<unsigned>("lacking");
    QTest::addColumn<int>("lackingErr");
    QTest::addColumn<unsigned>("alsoLacking");
    QTest::addColumn<int>("alsoLackingErr");

    struct Row
    {
        const char* name;
        Injection injection;
    };
    const Row rows[] = {
        {"open EACCES", {FaultOpen, EACCES, false}},
        {"open EMFILE", {FaultOpen, EMFILE, false}},
        {"read EIO", {FaultRead, EIO, false}},
        {"short read", {FaultRead, 0, false}},
        {"short write", {FaultWrite | FaultCopy, 0, false}},
        {"write EIO", {FaultWrite, EIO, false}},
        {"disk full", {FaultWrite | FaultCopy, ENOSPC, true}},
        {"copy EIO", {FaultCopy, EIO, false}},
        {"copy EXDEV", {FaultCopy, EXDEV, false}},
        {"rename EIO", {FaultRename, EIO, false}},
        {"link EIO", {FaultLink, EIO, false}},
        {"unlink EIO", {FaultUnlink, EIO, false}},
        {"fsync EIO", {FaultSync, EIO, false}},
        {"times EPERM", {FaultTimes, EPERM, false}},
        {"chmod EPERM", {FaultChmod, EPERM, false}},
        // File systems without unnamed temporary files, without RENAME_NOREPLACE or
        // without hard links take other roads; each is tried with every fault.
        {"no O_TMPFILE, open", {FaultOpen, EACCES, false, NoTmpFile, EOPNOTSUPP}},
        {"no O_TMPFILE, write", {FaultWrite, ENOSPC, true, NoTmpFile, EOPNOTSUPP}},
        {"no O_TMPFILE, rename", {FaultRename, EIO, false, NoTmpFile, EOPNOTSUPP}},
        {"no O_TMPFILE, link", {FaultLink, EIO, false, NoTmpFile, EOPNOTSUPP}},
        {"no O_TMPFILE, unlink", {FaultUnlink, EIO, false, NoTmpFile, EOPNOTSUPP}},
        {"no O_TMPFILE, fsync", {FaultSync, EIO, false, NoTmpFile, EOPNOTSUPP}},
        {"no /proc, open", {FaultOpen, EACCES, false, NoProc, ENOENT}},
        {"no /proc, write", {FaultWrite, ENOSPC, true, NoProc, ENOENT}},
        {"no /proc, rename", {FaultRename, EIO, false, NoProc, ENOENT}},
        {"no /proc, link", {FaultLink, EIO, false, NoProc, ENOENT}},
        {"no /proc, unlink", {FaultUnlink, EIO, false, NoProc, ENOENT}},
        {"no /proc nor noreplace, link", {FaultLink, EIO, false, NoProc, ENOENT, NoNoReplace, EINVAL}},
        {"no noreplace, rename", {FaultRename, EIO, false, NoNoReplace, EINVAL}},
        {"no noreplace, link", {FaultLink, EIO, false, NoNoReplace, EINVAL}},
        {"no noreplace, unlink", {FaultUnlink, EIO, false, NoNoReplace, EINVAL}},
        {"no O_TMPFILE nor noreplace, link", {FaultLink, EIO, false, NoTmpFile, EOPNOTSUPP, NoNoReplace, EINVAL}},
        {"no O_TMPFILE nor noreplace, unlink", {FaultUnlink, EIO, false, NoTmpFile, EOPNOTSUPP, NoNoReplace, EINVAL}},
        {"no hard links, rename", {FaultRename, EIO, false, NoTmpFile, EOPNOTSUPP, FaultLink, EPERM}},
        // FAT: none of the three; a rename that must not replace looks first.
        {"FAT, open", {FaultOpen, EACCES, false, NoTmpFile | NoNoReplace, EOPNOTSUPP, FaultLink, EPERM}},
        {"FAT, rename", {FaultRename, EIO, false, NoTmpFile | NoNoReplace, EOPNOTSUPP, FaultLink, EPERM}},
        {"no copy_file_range, read", {FaultRead, EIO, false, FaultCopy, EXDEV}},
        {"no copy_file_range, short read", {FaultRead, 0, false, FaultCopy, EXDEV}},
        {"no copy_file_range, disk full", {FaultWrite, ENOSPC, true, FaultCopy, EXDEV}},
        {"no copy_file_range, short write", {FaultWrite, 0, false, FaultCopy, EXDEV}},
        {"no hard links, unlink", {FaultUnlink, EIO, false, NoTmpFile, EOPNOTSUPP, FaultLink, EPERM}},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name)
            << row.injection.families << row.injection.err << row.injection.sticky
            << row.injection.lacking << row.injection.lackingErr << row.injection.alsoLacking
            << row.injection.alsoLackingErr;
    }
}

#define FETCH_INJECTION()                                                         \
    QFETCH(unsigned, families);                                                   \
    QFETCH(int, err);                                                             \
    QFETCH(bool, sticky);                                                         \
    QFETCH(unsigned, lacking);                                                    \
    QFETCH(int, lackingErr);                                                      \
    QFETCH(unsigned, alsoLacking);                                                \
    QFETCH(int, alsoLackingErr);                                                  \
    const Injection injection{families, err, sticky, lacking, lackingErr, alsoLacking, alsoLackingErr}

// Runs operation with the nth counted call failing, for n = 1, 2, ... until a run
// completes without any fault; check looks at the outcome of each try, told whether a
// call failed. The fixture is made anew for every try by prepare.
template <typename Prepare, typename Operation, typename Check>
void ForEveryCall(const Injection& injection, Prepare prepare, Operation operation, Check check)
{
    for (long nth = 1;; ++nth) {
        prepare();
        if (injection.lacking)
            Always(injection.lacking, injection.lackingErr);
        if (injection.alsoLacking)
            Always(injection.alsoLacking, injection.alsoLackingErr);
        Arm(injection.families, nth, injection.err, injection.sticky);
        const auto outcome = operation();
        long counted = 0;
        const bool fired = Disarm(&counted);
        // A shortened read or write is no failure: the operation must then succeed.
        check(outcome, fired && injection.err != 0, nth);
        if (QTest::currentTestFailed()) {
            qWarning("failed with call %ld of the armed ones failing", nth);
            return;
        }
        if (!fired)
            return;
        QVERIFY2(nth < 100000, "the operation never completes without a fault");
    }
}

// Where the file system has no unnamed temporary files (or they cannot be named, without
// /proc), a temporary file has a hidden
// name until it is committed; when the one unlink that would remove it after a failure
// is the call that fails, nothing can remove it. The same holds after a commit by link
// and unlink, where RENAME_NOREPLACE is missing too. Runs never list hidden names.
inline bool TemporaryMayStay(const Injection& injection, bool committed)
{
    const unsigned lacking = injection.lacking | injection.alsoLacking;
    return injection.families == FaultUnlink && (lacking & (NoTmpFile | NoProc))
        && (!committed || (lacking & NoNoReplace));
}

// Names in dir besides the expected ones.
inline QStringList LeftoverNames(const QString& dir, const QStringList& expected, const Injection& injection,
                          bool committed)
{
    static const QRegularExpression temporary(u"^\\.tessellon-[0-9]+-[0-9]+-[0-9a-f]{8}-[0-9a-z]+\\.tmp$"_s);
    QStringList extra;
    for (const QString& name : RawFs::Entries(dir)) {
        if (!expected.contains(name) && !(TemporaryMayStay(injection, committed) && temporary.match(name).hasMatch()))
            extra.append(name);
    }
    return extra;
}

inline QByteArray Contents(char fill, int size)
{
    QByteArray data(size, fill);
    for (int i = 0; i < size; i += 4096)
        data[i] = char('0' + (i / 4096) % 10); // so a misplaced block shows
    return data;
}

// Finds the library, and proves that it really fails calls: without it every test
// would pass for nothing.
inline void LoadFaultLibrary()
{
    Arm = reinterpret_cast<FaultArmFunction>(dlsym(RTLD_DEFAULT, "tessellon_fault_arm"));
    Always = reinterpret_cast<FaultAlwaysFunction>(dlsym(RTLD_DEFAULT, "tessellon_fault_always"));
    Disarm = reinterpret_cast<FaultDisarmFunction>(dlsym(RTLD_DEFAULT, "tessellon_fault_disarm"));
    if (!Arm || !Always || !Disarm)
        QFAIL("the fault library is not loaded: run through ctest, or with LD_PRELOAD set to "
              "libtessellon_faultshim.so");
    // Whatever Qt opens once, at first use, is opened now and not under a fault.
    QRandomGenerator::global()->generate64();

    // The library must really fail calls, or every test below would pass for nothing.
    QTemporaryDir dir;
    const QByteArray path = FsEncode(dir.filePath(u"probe"_s));
    Arm(FaultOpen, 1, ENOSPC, false);
    errno = 0;
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    const int openErr = errno;
    long counted = 0;
    const bool fired = Disarm(&counted);
    QCOMPARE(fd, -1);
    QCOMPARE(openErr, ENOSPC);
    QVERIFY(fired);
    QCOMPARE(counted, 1L);
    QVERIFY(!RawFs::Exists(dir.filePath(u"probe"_s)));
}
