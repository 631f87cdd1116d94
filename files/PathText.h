// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The directory separator of this platform; a Windows build would use '\\'.
inline constexpr QChar PathSeparator = u'/';

// Appends the separator to a non-empty path that does not already end with it.
QString AddTrailingBackslash(const QString& path);

// The text after the last separator.
QString NamePart(const QString& path);

// The path up to and including its last separator; empty when it has none.
QString DirectoryPart(const QString& path);

// From the last '.' to the end, the dot included; empty when the name has no dot or
// its last dot is its first character (".profile" has no extension).
QString ExtensionOf(const QString& name);

// The name without ExtensionOf(name).
QString BodyOf(const QString& name);

// Removes every character whose code is below 33 from both ends.
QString TrimControl(const QString& text);
