// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The interface of the fault-injection library that tst_faults runs under
// (LD_PRELOAD). The test finds these functions with dlsym, so it also runs, and
// says so, when the library is missing.

#ifdef __cplusplus
extern "C" {
#endif

// Groups of calls that can be made to fail.
enum FaultFamily {
    FaultOpen = 1 << 0,     // open, openat, creat (and their 64-bit and checked forms)
    FaultRead = 1 << 1,     // read, pread
    FaultWrite = 1 << 2,    // write, pwrite
    FaultRename = 1 << 3,   // rename, renameat, renameat2
    FaultLink = 1 << 4,     // link, linkat
    FaultUnlink = 1 << 5,   // unlink, unlinkat
    FaultSync = 1 << 6,     // fsync, fdatasync
    FaultTimes = 1 << 7,    // futimens, utimensat
    FaultCopy = 1 << 8,     // copy_file_range, sendfile
    FaultChmod = 1 << 9,    // fchmod, fchmodat, chmod
    // Only for tessellon_fault_always: what a file system may lack.
    FaultTmpFile = 1 << 16, // open with O_TMPFILE
    FaultNoReplace = 1 << 17, // renameat2 with flags
    FaultNoProc = 1 << 18     // open or linkat of a path under /proc
};

// The error that kills the process with SIGKILL at the nth call instead, before it is
// made: a crash or a power cut after the call before it.
#define FaultKill (-1)

// From now on, calls of the arming thread to the functions of families are counted
// and the nth of them fails with err. With sticky every later call of those families
// fails too (a disk that stays full). A failing write of more than one byte first
// writes half of its bytes and reports that short count; the next one fails. With an
// err of 0 nothing fails: the nth read or write moves only half of its bytes.
typedef void (*FaultArmFunction)(unsigned families, long nth, int err, int sticky);
// Every call of the arming thread to the functions of families fails with err, without
// being counted (a file system without a feature); up to four such rules add up until
// the disarming.
typedef void (*FaultAlwaysFunction)(unsigned families, int err);
// Stops counting and failing; gives whether a fault was injected and how many calls
// were counted.
typedef int (*FaultDisarmFunction)(long* counted);

#ifdef __cplusplus
}
#endif
