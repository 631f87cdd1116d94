// SPDX-License-Identifier: GPL-3.0-or-later
// SplitText: the pieces, joined with the separator, give the text back (a separator at
// the very end leaves no empty last piece), and an empty text leaves the list alone.
//
// Input: one byte that picks the separator, then the text.

#include "FsName.h"
#include "FuzzSupport.h"
#include "TaskFile.h"

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QChar separators[] = {u'|', u';', u'\0', QChar(0xDCFF), QChar(0xFEFF), u'a'};
    const QChar separator = separators[data[0] % std::size(separators)];
    const QString text = FsDecode(Fuzz::Bytes(data + 1, size - 1));

    QStringList list{u"before"_s};
    SplitText(list, text, separator);
    if (text.isEmpty()) {
        FUZZ_CHECK(list == QStringList{u"before"_s});
        return 0;
    }
    FUZZ_CHECK(!list.isEmpty());
    QString joined = list.join(separator);
    if (text.endsWith(separator))
        joined += separator;
    if (joined != text) {
        Fuzz::Dump("text", text);
        Fuzz::Dump("joined", joined);
        FUZZ_CHECK(joined == text);
    }
    // One piece before every separator, and the rest after the last one unless it is empty.
    for (const QString& piece : list)
        FUZZ_CHECK(!piece.contains(separator));
    FUZZ_CHECK(list.size() == text.count(separator) + (text.endsWith(separator) ? 0 : 1));
    return 0;
}
