// SPDX-License-Identifier: GPL-3.0-or-later
#include "Numbering.h"

#include "FsName.h"
#include "PathText.h"

#include <QHash>

#include <algorithm>
#include <numeric>

#include <sys/stat.h>

namespace {

// Decides the order in which files get their counters and the position each counter is made from.
// NumberingSequence sorts indexes into the list, not the files themselves, and gathers folded
// names or file times and sizes before sorting, so comparisons do not touch the disk.
// CounterPositions then expects the files already put in that sequence. The sorts are stable,
// which keeps equal files in list order.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Natural comparison of texts already folded to one case.
int CompareFolded(QStringView a, QStringView b, int& zerosTieBreak)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            qsizetype iEnd = i;
            qsizetype jEnd = j;
            while (iEnd < a.size() && IsDigit(a[iEnd]))
                ++iEnd;
            while (jEnd < b.size() && IsDigit(b[jEnd]))
                ++jEnd;
            qsizetype iStart = i;
            qsizetype jStart = j;
            // Leading zeros are skipped but the last digit is kept, so "000" compares as "0".
            while (iStart + 1 < iEnd && a[iStart] == u'0')
                ++iStart;
            while (jStart + 1 < jEnd && b[jStart] == u'0')
                ++jStart;
            const qsizetype iLength = iEnd - iStart;
            const qsizetype jLength = jEnd - jStart;
            // Without leading zeros the longer run is the larger number: 9 against 10 is settled
            // by length 1 against 2. Nothing is converted to an integer, so no run of digits can
            // overflow.
            if (iLength != jLength)
                return iLength < jLength ? -1 : 1;
            if (const int c = a.mid(iStart, iLength).compare(b.mid(jStart, jLength)); c != 0)
                return c;
            // Only the first difference in zeros is noted, and it counts only if all else is
            // equal: "a1" comes before "a01", yet "a01b1" before "a1b2".
            if (zerosTieBreak == 0 && iEnd - i != jEnd - j)
                zerosTieBreak = iEnd - i < jEnd - j ? -1 : 1;
            i = iEnd;
            j = jEnd;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

} // namespace

int NaturalCompare(QStringView a, QStringView b)
{
    int zeros = 0;
    if (const int c = CompareFolded(a.toString().toCaseFolded(), b.toString().toCaseFolded(), zeros); c != 0)
        return c;
    if (zeros != 0)
        return zeros;
    // The exact comparison comes last, so 0 means identical texts.
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

namespace {

// Each file's text folded once, so that sorting a long list folds nothing.
struct NaturalKeys
{
    explicit NaturalKeys(const QStringList& files)
        : files(files)
    {
        folded.reserve(size_t(files.size()));
        for (const QString& file : files)
            folded.push_back(file.toCaseFolded());
    }

    // Takes the same three steps as NaturalCompare, on text folded beforehand; the two have to
    // stay in agreement.
    int compare(qsizetype a, qsizetype b) const
    {
        int zeros = 0;
        if (const int c = CompareFolded(folded[size_t(a)], folded[size_t(b)], zeros); c != 0)
            return c;
        if (zeros != 0)
            return zeros;
        return files[a].compare(files[b]);
    }

    // A reference, so the list must outlive the keys.
    const QStringList& files;
    std::vector<QString> folded;
};

struct Looked
{
    qint64 modifiedNs = 0;
    qint64 size = -1;
};

std::vector<Looked> LookAtAll(const QStringList& files)
{
    std::vector<Looked> looked(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        struct stat st;
        // A file that cannot be looked at keeps the defaults: size -1 sorts below an empty file,
        // and its time counts as 0. Nanoseconds keep files changed within one second apart.
        if (::stat(FsEncode(files[i]).constData(), &st) == 0)
            looked[size_t(i)] = Looked{qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
    }
    return looked;
}

} // namespace

std::vector<qsizetype> NumberingSequence(const QStringList& files, CounterOrder order, bool reverse,
                                         const std::vector<QString>& takenTexts)
{
    std::vector<qsizetype> sequence(size_t(files.size()));
    std::iota(sequence.begin(), sequence.end(), qsizetype(0));
    const int direction = reverse ? -1 : 1;
    switch (order) {
    case CounterOrder::List:
        if (reverse)
            std::reverse(sequence.begin(), sequence.end());
        break;
    case CounterOrder::Name: {
        const NaturalKeys keys(files);
        // Multiplying by the direction leaves 0 as it is, so equal names stay in list order when
        // reversed too.
        std::stable_sort(sequence.begin(), sequence.end(),
                         [&](qsizetype a, qsizetype b) { return keys.compare(a, b) * direction < 0; });
        break;
    }
    case CounterOrder::Taken: {
        const NaturalKeys keys(files);
        // The texts are "yyyy-MM-dd HH-mm-ss": in date order as text.
        std::stable_sort(sequence.begin(), sequence.end(), [&](qsizetype a, qsizetype b) {
            // Read by list index, so takenTexts needs an entry for every file in this order, empty
            // where there is no date.
            const QString& ta = takenTexts[size_t(a)];
            const QString& tb = takenTexts[size_t(b)];
            // The direction is left out here on purpose, so undated files stay last and in
            // ascending natural order when reversed.
            if (ta.isEmpty() || tb.isEmpty()) {
                if (ta.isEmpty() != tb.isEmpty())
                    return tb.isEmpty();
                return keys.compare(a, b) < 0;
            }
            return ta.compare(tb) * direction < 0;
        });
        break;
    }
    case CounterOrder::Modified:
    case CounterOrder::Size: {
        const std::vector<Looked> looked = LookAtAll(files);
        const bool bySize = order == CounterOrder::Size;
        std::stable_sort(sequence.begin(), sequence.end(), [&](qsizetype a, qsizetype b) {
            const Looked& la = looked[size_t(a)];
            const Looked& lb = looked[size_t(b)];
            const qint64 va = bySize ? la.size : la.modifiedNs;
            const qint64 vb = bySize ? lb.size : lb.modifiedNs;
            // Reversing swaps the operands; negating the result would call equal values less than
            // each other, which the sort does not allow.
            return reverse ? vb < va : va < vb;
        });
        break;
    }
    }
    return sequence;
}

std::vector<qsizetype> CounterPositions(const QStringList& sequencedFiles, bool perDirectory)
{
    std::vector<qsizetype> positions(size_t(sequencedFiles.size()));
    if (!perDirectory) {
        std::iota(positions.begin(), positions.end(), qsizetype(0));
        return positions;
    }
    QHash<QString, qsizetype> seen;
    // A directory's count starts at 0 when first met: "a/x", "b/y", "a/z" get 0, 0, 1. The results
    // are indexed by place in the sequence, not in the original list.
    for (qsizetype i = 0; i < sequencedFiles.size(); ++i)
        positions[size_t(i)] = seen[DirectoryPart(sequencedFiles[i])]++;
    return positions;
}
