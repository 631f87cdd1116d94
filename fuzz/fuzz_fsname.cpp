// SPDX-License-Identifier: GPL-3.0-or-later
// File names cross into QString and back through FsDecode and FsEncode only; every
// name must come back byte for byte, and text must survive the trip the other way.

#include "FsName.h"
#include "FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::Bytes(data, size);

    const QString name = FsDecode(bytes);
    if (FsEncode(name) != bytes) {
        Fuzz::Dump("decoded", name);
        FUZZ_CHECK(FsEncode(name) == bytes);
    }
    // One UTF-16 unit per byte at most: a four-byte sequence gives a surrogate pair.
    FUZZ_CHECK(name.size() <= bytes.size());
    FUZZ_CHECK(FsDecode(bytes.constData(), bytes.size()) == name);

    // Text the user typed (always well-formed) reaches the disk as UTF-8 and comes back
    // unchanged.
    const QString typed = QString::fromUtf8(bytes);
    const QByteArray typedBytes = FsEncode(typed);
    FUZZ_CHECK(typedBytes == typed.toUtf8());
    FUZZ_CHECK(FsDecode(typedBytes) == typed);

    // Any QString at all, lone surrogates included, encodes without harm, and the bytes it
    // gives are a fixed point of the round trip.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    if (!units.isEmpty())
        std::memcpy(units.data(), data, size_t(units.size()) * 2);
    const QByteArray unitBytes = FsEncode(units);
    FUZZ_CHECK(FsEncode(FsDecode(unitBytes)) == unitBytes);
    return 0;
}
