// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <mutex>

// A text of the layers below the window that the user reads: written where it is used,
// inside QT_TRANSLATE_NOOP so that lupdate finds it, and translated on first use only.
// A run shows the same few texts for thousands of files, so no file pays for a lookup
// in the translations; under the C locale the text is the English source as written.
//
//     const LocalText Hidden{"Job", QT_TRANSLATE_NOOP("Job", "the new name would hide the file")};
//
// The first use must come after the translations are installed (both programs load
// them before anything else).
class LocalText
{
public:
    constexpr LocalText(const char* context, const char* source)
        : m_context(context)
        , m_source(source)
    {
    }
    LocalText(const LocalText&) = delete;
    LocalText& operator=(const LocalText&) = delete;

    const QString& operator()() const;

private:
    const char* m_context;
    const char* m_source;
    mutable std::once_flag m_once;
    mutable QString m_text;
};
