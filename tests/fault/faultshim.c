// SPDX-License-Identifier: GPL-3.0-or-later
// A library preloaded into tst_faults: wraps the file-system calls of the C library
// and fails a chosen one while the test has armed it. Only calls made by the thread
// that armed it count, so Qt's own threads and the test's bookkeeping stay out.

#define _GNU_SOURCE
#include "FaultShim.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// Each exported wrapper asks Decide about its family of calls, then returns -1 with errno set,
// passes the call on through REAL, or passes it on with half the byte count. The three
// tessellon_fault functions own the state Decide reads: arm starts a fresh count, always adds
// uncounted rules, and disarm ends both and reports. All of that state is plain statics without a
// lock, and it works because only the thread stored in armedThread gets past the first check in
// Decide. Arming leaves the always rules in place, so a test can set rules first and then arm;
// disarming drops them.
#define EXPORT __attribute__((visibility("default")))

// Zero means disarmed. Otherwise it holds the kernel thread id of the one thread whose calls are
// looked at.
static volatile pid_t armedThread;
static unsigned armedFamilies;
// One-based, because the count is raised before it is compared: 1 picks the first matching call,
// and 0 matches none, so the calls are only counted.
static long armedNth;
static int armedErr;
static int armedSticky;
// This and fired keep their values after a disarm and are reset only by the next arming.
static long counted;
static int fired;
static int writeBroken; // a short write happened; the next write of the family fails
// What the file system lacks: each rule fails the calls of its families with its error.
enum { MaxAlwaysRules = 4 };
static unsigned alwaysFamilies[MaxAlwaysRules];
static int alwaysErr[MaxAlwaysRules];
static int alwaysRules;

static int ThisThreadArmed(void)
{
    // The test for zero comes first, so a disarmed library passes calls on without the extra
    // system call for the thread id.
    return armedThread != 0 && (pid_t)syscall(SYS_gettid) == armedThread;
}

EXPORT void tessellon_fault_arm(unsigned families, long nth, int err, int sticky)
{
    armedFamilies = families;
    armedNth = nth;
    armedErr = err;
    armedSticky = sticky;
    counted = 0;
    fired = 0;
    writeBroken = 0;
    armedThread = (pid_t)syscall(SYS_gettid);
}

// Works with or without an arming: if no thread is armed yet, the caller becomes the armed one,
// while armedFamilies stays as it was. A rule beyond the fourth is dropped without any sign to the
// caller.
EXPORT void tessellon_fault_always(unsigned families, int err)
{
    if (alwaysRules == MaxAlwaysRules)
        return;
    alwaysFamilies[alwaysRules] = families;
    alwaysErr[alwaysRules] = err;
    ++alwaysRules;
    if (armedThread == 0)
        armedThread = (pid_t)syscall(SYS_gettid);
}

// Calls failed by an always rule show up in neither result, since such a rule returns before
// counted and fired are touched. A null countedOut is allowed when only the fired flag matters.
EXPORT int tessellon_fault_disarm(long* countedOut)
{
    armedThread = 0;
    armedFamilies = 0;
    alwaysRules = 0;
    if (countedOut)
        *countedOut = counted;
    return fired;
}

// 0: let the call through. 1: fail it (errno set). 2: a read or write of half its
// bytes. An error of 0 only shortens: the nth read or write moves half its bytes and
// reports so, as the system may at any time.
static int Decide(unsigned family, int canShorten, size_t size)
{
    if (!ThisThreadArmed())
        return 0;
    // The rules come before the count, so a call the file system "lacks" does not use up a number:
    // the nth call is the nth that gets past the rules. When two rules cover the same call, the
    // one added first gives the error.
    for (int i = 0; i < alwaysRules; ++i) {
        if (alwaysFamilies[i] & family) {
            errno = alwaysErr[i];
            return 1;
        }
    }
    // One shared bit is enough, so an open of a /proc path, which carries both FaultOpen and
    // FaultNoProc, still counts when only FaultOpen is armed.
    if (!(armedFamilies & family))
        return 0;
    ++counted;
    // Handles the calls after the injected one. With FaultWrite, nth 2, ENOSPC and no sticky, the
    // first write passes, a second write of 100 bytes moves 50, the third fails with ENOSPC and
    // the fourth passes again, because writeBroken is cleared here. With sticky the fourth and
    // later ones fail too.
    if (fired && armedErr != 0 && (armedSticky || writeBroken)) {
        writeBroken = 0;
        errno = armedErr;
        return 1;
    }
    if (counted != armedNth)
        return 0;
    fired = 1;
    // SIGKILL cannot be caught, so no cleanup of the process runs, and the wrapper never reaches
    // the real function for this call.
    if (armedErr == FaultKill)
        kill(getpid(), SIGKILL);
    // The size must be above 1, since half of 1 is 0 and a read that returns 0 means end of file.
    // A call that cannot be shortened goes through whole, yet fired is already set and the disarm
    // reports it.
    if (armedErr == 0)
        return canShorten && size > 1 ? 2 : 0;
    // Copies take this path as well as writes: half the data really moves, and the error follows
    // on the next counted call. Reads fail at once, and so do writes and copies of 0 or 1 byte,
    // which have no half to move.
    if (canShorten && family != FaultRead && size > 1) {
        writeBroken = 1;
        return 2;
    }
    errno = armedErr;
    return 1;
}

// RTLD_NEXT looks for the name in the libraries after this one; calling it directly would enter
// the wrapper again without end. The lookup is made on each call, and the cast must match the real
// signature exactly, as nothing checks it.
#define REAL(name, type) ((type)dlsym(RTLD_NEXT, #name))

// Paths under /proc also count as FaultNoProc, so that a rule can take /proc away.
static unsigned ProcFamily(const char* path)
{
    // The trailing slash is part of the match: "/proc/self/fd/7" counts, while "/proc" alone or
    // "/process/x" does not. A null path is passed over here and left to the real function.
    return path && strncmp(path, "/proc/", 6) == 0 ? FaultNoProc : 0;
}

static unsigned OpenFamily(const char* path, int flags)
{
    // O_TMPFILE contains the O_DIRECTORY bit on Linux, so all its bits must be compared; a plain
    // flags & O_TMPFILE would also take the opening of a directory for one.
    const unsigned family = (flags & O_TMPFILE) == O_TMPFILE ? (FaultOpen | FaultTmpFile) : FaultOpen;
    return family | ProcFamily(path);
}

static mode_t ModeOf(int flags, va_list ap)
{
    // Callers pass a mode only with these flags. Reading the argument in other cases would be
    // undefined, so 0 stands in, which the real open ignores.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(ap, int) : 0;
}

// Opens give Decide no size to shorten, so its answer is 0 or 1 and a plain truth test is enough.
// The same holds for the other wrappers that pass 0, 0.
#define DEFINE_OPEN(name)                                                          \
    EXPORT int name(const char* path, int flags, ...)                              \
    {                                                                              \
        va_list ap;                                                                \
        va_start(ap, flags);                                                       \
        const mode_t mode = ModeOf(flags, ap);                                     \
        va_end(ap);                                                                \
        if (Decide(OpenFamily(path, flags), 0, 0))                                       \
            return -1;                                                             \
        return REAL(name, int (*)(const char*, int, ...))(path, flags, mode);      \
    }
DEFINE_OPEN(open)
DEFINE_OPEN(open64)

#define DEFINE_OPENAT(name)                                                        \
    EXPORT int name(int dirfd, const char* path, int flags, ...)                   \
    {                                                                              \
        va_list ap;                                                                \
        va_start(ap, flags);                                                       \
        const mode_t mode = ModeOf(flags, ap);                                     \
        va_end(ap);                                                                \
        if (Decide(OpenFamily(path, flags), 0, 0))                                       \
            return -1;                                                             \
        return REAL(name, int (*)(int, const char*, int, ...))(dirfd, path, flags, mode); \
    }
DEFINE_OPENAT(openat)
DEFINE_OPENAT(openat64)

#define DEFINE_OPEN_2(name)                                                        \
    EXPORT int name(const char* path, int flags)                                   \
    {                                                                              \
        if (Decide(OpenFamily(path, flags), 0, 0))                                       \
            return -1;                                                             \
        return REAL(name, int (*)(const char*, int))(path, flags);                 \
    }
DEFINE_OPEN_2(__open_2)
DEFINE_OPEN_2(__open64_2)

#define DEFINE_OPENAT_2(name)                                                      \
    EXPORT int name(int dirfd, const char* path, int flags)                        \
    {                                                                              \
        if (Decide(OpenFamily(path, flags), 0, 0))                                       \
            return -1;                                                             \
        return REAL(name, int (*)(int, const char*, int))(dirfd, path, flags);     \
    }
DEFINE_OPENAT_2(__openat_2)
DEFINE_OPENAT_2(__openat64_2)

#define DEFINE_CREAT(name)                                                         \
    EXPORT int name(const char* path, mode_t mode)                                 \
    {                                                                              \
        if (Decide(FaultOpen, 0, 0))                                               \
            return -1;                                                             \
        return REAL(name, int (*)(const char*, mode_t))(path, mode);               \
    }
DEFINE_CREAT(creat)
DEFINE_CREAT(creat64)

EXPORT ssize_t read(int fd, void* buf, size_t count)
{
    switch (Decide(FaultRead, 1, count)) {
    case 1: return -1;
    // Rounds down, so a request for 5 bytes becomes 2. The real call is still made, and the data,
    // the file position and the returned count agree.
    case 2: count /= 2; break;
    }
    return REAL(read, ssize_t (*)(int, void*, size_t))(fd, buf, count);
}

EXPORT ssize_t __read_chk(int fd, void* buf, size_t count, size_t buflen)
{
    switch (Decide(FaultRead, 1, count)) {
    case 1: return -1;
    case 2: count /= 2; break;
    }
    // The buffer size goes on unchanged: the checked form compares it with count, and halving can
    // only make count smaller.
    return REAL(__read_chk, ssize_t (*)(int, void*, size_t, size_t))(fd, buf, count, buflen);
}

#define DEFINE_PREAD(name)                                                         \
    EXPORT ssize_t name(int fd, void* buf, size_t count, off_t offset)             \
    {                                                                              \
        switch (Decide(FaultRead, 1, count)) {                                     \
        case 1: return -1;                                                         \
        case 2: count /= 2; break;                                                 \
        }                                                                          \
        return REAL(name, ssize_t (*)(int, void*, size_t, off_t))(fd, buf, count, offset); \
    }
DEFINE_PREAD(pread)
DEFINE_PREAD(pread64)

EXPORT ssize_t write(int fd, const void* buf, size_t count)
{
    switch (Decide(FaultWrite, 1, count)) {
    case 1: return -1;
    // Half of the bytes truly reach the file, so a caller that ignores the short count leaves a
    // truncated file that the test can see.
    case 2: count /= 2; break;
    }
    return REAL(write, ssize_t (*)(int, const void*, size_t))(fd, buf, count);
}

#define DEFINE_PWRITE(name)                                                        \
    EXPORT ssize_t name(int fd, const void* buf, size_t count, off_t offset)       \
    {                                                                              \
        switch (Decide(FaultWrite, 1, count)) {                                    \
        case 1: return -1;                                                         \
        case 2: count /= 2; break;                                                 \
        }                                                                          \
        return REAL(name, ssize_t (*)(int, const void*, size_t, off_t))(fd, buf, count, offset); \
    }
DEFINE_PWRITE(pwrite)
DEFINE_PWRITE(pwrite64)

EXPORT ssize_t copy_file_range(int in, loff_t* inOffset, int out, loff_t* outOffset, size_t count,
                               unsigned flags)
{
    switch (Decide(FaultCopy, 1, count)) {
    case 1: return -1;
    case 2: count /= 2; break;
    }
    // The offsets are passed as pointers and moved on by the real call, so after a halved copy
    // they match the bytes that were copied.
    return REAL(copy_file_range, ssize_t (*)(int, loff_t*, int, loff_t*, size_t, unsigned))(
        in, inOffset, out, outOffset, count, flags);
}

// The offset type is a parameter because the plain and 64-bit forms declare it differently. Both
// count as FaultCopy, so a caller that falls back from copy_file_range to sendfile continues the
// same count.
#define DEFINE_SENDFILE(name, offType)                                             \
    EXPORT ssize_t name(int out, int in, offType* offset, size_t count)            \
    {                                                                              \
        switch (Decide(FaultCopy, 1, count)) {                                     \
        case 1: return -1;                                                         \
        case 2: count /= 2; break;                                                 \
        }                                                                          \
        return REAL(name, ssize_t (*)(int, int, offType*, size_t))(out, in, offset, count); \
    }
DEFINE_SENDFILE(sendfile, off_t)
DEFINE_SENDFILE(sendfile64, off64_t)

EXPORT int rename(const char* from, const char* to)
{
    if (Decide(FaultRename, 0, 0))
        return -1;
    return REAL(rename, int (*)(const char*, const char*))(from, to);
}

EXPORT int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    if (Decide(FaultRename, 0, 0))
        return -1;
    return REAL(renameat, int (*)(int, const char*, int, const char*))(fromDir, from, toDir, to);
}

EXPORT int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    // Only a call with flags can be refused as an unsupported feature. A caller that then retries
    // with flags of 0 skips this test and is counted as an ordinary rename.
    if (flags != 0 && Decide(FaultNoReplace, 0, 0))
        return -1;
    if (Decide(FaultRename, 0, 0))
        return -1;
    return REAL(renameat2, int (*)(int, const char*, int, const char*, unsigned))(fromDir, from, toDir,
                                                                                   to, flags);
}

EXPORT int link(const char* from, const char* to)
{
    if (Decide(FaultLink, 0, 0))
        return -1;
    return REAL(link, int (*)(const char*, const char*))(from, to);
}

EXPORT int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    // Only the source path is tested for /proc, as that is where a link to an open descriptor,
    // such as "/proc/self/fd/7", is named.
    if (Decide(FaultLink | ProcFamily(from), 0, 0))
        return -1;
    return REAL(linkat, int (*)(int, const char*, int, const char*, int))(fromDir, from, toDir, to, flags);
}

EXPORT int unlink(const char* path)
{
    if (Decide(FaultUnlink, 0, 0))
        return -1;
    return REAL(unlink, int (*)(const char*))(path);
}

EXPORT int unlinkat(int dirfd, const char* path, int flags)
{
    // Removing a directory with AT_REMOVEDIR counts here too, as the flags are not looked at.
    if (Decide(FaultUnlink, 0, 0))
        return -1;
    return REAL(unlinkat, int (*)(int, const char*, int))(dirfd, path, flags);
}

EXPORT int fsync(int fd)
{
    if (Decide(FaultSync, 0, 0))
        return -1;
    return REAL(fsync, int (*)(int))(fd);
}

EXPORT int fdatasync(int fd)
{
    // Shares its count with fsync, so nth runs over both in the order they are made. An injected
    // failure returns before any flush is asked for.
    if (Decide(FaultSync, 0, 0))
        return -1;
    return REAL(fdatasync, int (*)(int))(fd);
}

EXPORT int futimens(int fd, const struct timespec times[2])
{
    if (Decide(FaultTimes, 0, 0))
        return -1;
    return REAL(futimens, int (*)(int, const struct timespec*))(fd, times);
}

EXPORT int utimensat(int dirfd, const char* path, const struct timespec times[2], int flags)
{
    // An injected failure leaves the file's old times in place, as the real call is not made.
    if (Decide(FaultTimes, 0, 0))
        return -1;
    return REAL(utimensat, int (*)(int, const char*, const struct timespec*, int))(dirfd, path, times, flags);
}

EXPORT int fchmod(int fd, mode_t mode)
{
    if (Decide(FaultChmod, 0, 0))
        return -1;
    return REAL(fchmod, int (*)(int, mode_t))(fd, mode);
}

EXPORT int fchmodat(int dirfd, const char* path, mode_t mode, int flags)
{
    if (Decide(FaultChmod, 0, 0))
        return -1;
    return REAL(fchmodat, int (*)(int, const char*, mode_t, int))(dirfd, path, mode, flags);
}

EXPORT int chmod(const char* path, mode_t mode)
{
    if (Decide(FaultChmod, 0, 0))
        return -1;
    return REAL(chmod, int (*)(const char*, mode_t))(path, mode);
}
