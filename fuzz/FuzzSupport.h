// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the fuzz targets: a check that stops the fuzzer with a message, and the
// cutting of one input into the fields of a target.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace Fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input cut at every NUL byte into at least count fields (missing ones empty); a
// NUL never occurs in a file name, so the seeds stay readable.
inline QList<QByteArray> Fields(const QByteArray& input, qsizetype count)
{
    QList<QByteArray> fields = input.split('\0');
    while (fields.size() < count)
        fields.append(QByteArray());
    return fields;
}

// Prints a QString's UTF-16 code units, for the message of a failed check.
inline void Dump(const char* label, const QString& text)
{
    std::fprintf(stderr, "%s (%lld units):", label, static_cast<long long>(text.size()));
    for (const QChar c : text)
        std::fprintf(stderr, " %04x", unsigned(c.unicode()));
    std::fprintf(stderr, "\n");
}

} // namespace Fuzz
