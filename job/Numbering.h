// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Job.h"

#include <QString>
#include <QStringList>

#include <vector>

// Natural order: runs of digits compare as numbers ("IMG_9" before "IMG_10"), the rest
// without regard to case; texts equal so have fewer leading zeros first, then upper case first.
// Negative, zero or positive as a is before, equal to or after b.
int NaturalCompare(QStringView a, QStringView b);

// The order in which the files of a list get their counter: positions in the list,
// ascending as order says (descending when reverse), ties in list order. takenTexts
// holds each file's %Taken% text when the order is by date taken; files without one
// come after those with one, in natural order, whichever the direction. Looks at the
// files for the orders by modification time and size.
std::vector<qsizetype> NumberingSequence(const QStringList& files, CounterOrder order, bool reverse,
                                         const std::vector<QString>& takenTexts);

// The position that gives each file of the sequence its counter: its place in the
// sequence, or among the files of its own directory when perDirectory.
std::vector<qsizetype> CounterPositions(const QStringList& sequencedFiles, bool perDirectory);
