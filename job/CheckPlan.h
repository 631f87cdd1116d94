// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RunPlan.h"

#include <memory>

// Looks at the disk and gives every file its verdict: destinations taken by an earlier
// file of the run, existing destinations (replaced only with overwriting on, never a
// directory and never a file of the run), copies onto sources, names no file system
// can hold, new names that would hide a file that was not hidden, missing directories
// and sources. Destinations are compared as directory entries (the directory's device
// and inode, the name's bytes), not as texts. In rename mode it links each file to the
// one that has to move away first. A destination that the file system finds as a
// source's entry without listing it under that name (it ignores case) is that entry:
// the source's own (ownEntry) or the file that has to move away first. With numbering
// on conflicts, a destination that an earlier file takes, or that exists and may not be
// replaced, gets the smallest suffix free in the plan and on disk first (files that
// keep their own name keep it). Changes nothing on disk. With listings, what it learns
// from listing a directory is kept for the next check, and taken again while the
// directory's times hold.
class DirectoryListings;
void CheckPlan(RunPlan& plan, DirectoryListings* listings = nullptr);

// What checks learnt from listing directories, kept for the next check of the same
// directories: the Preview checks again at every edit of the mask. Safe for several
// threads.
class DirectoryListings
{
public:
    // clock tells the time that the directories' times are compared with (NowNs()).
    explicit DirectoryListings(qint64 (*clock)() = nullptr);
    ~DirectoryListings();
    void clear();

    struct Kept;
    const std::unique_ptr<Kept> kept;
};
