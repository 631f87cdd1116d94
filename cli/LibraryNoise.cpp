// SPDX-License-Identifier: GPL-3.0-or-later
#include "LibraryNoise.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include <unistd.h>

namespace {

// libpng writes its line through the C stream in two calls (the text, then the line
// end), so a line that begins with its mark is dropped up to the line end.
bool droppingLine = false;

void WriteAll(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

ssize_t WriteFiltered(void*, const char* data, size_t size)
{
    std::string_view text(data, size);
    while (!text.empty()) {
        if (text.starts_with("libpng "))
            droppingLine = true;
        const size_t end = text.find('\n');
        const size_t piece = end == std::string_view::npos ? text.size() : end + 1;
        if (!droppingLine)
            WriteAll(text.data(), piece);
        if (end != std::string_view::npos)
            droppingLine = false;
        text.remove_prefix(piece);
    }
    return ssize_t(size);
}

} // namespace

void KeepLibraryNoiseOffStandardError()
{
    // The C library lets stderr be replaced; libpng's default error handler prints
    // through it rather than through Qt.
    const cookie_io_functions_t functions{nullptr, WriteFiltered, nullptr, nullptr};
    if (FILE* filtered = ::fopencookie(nullptr, "w", functions)) {
        std::setvbuf(filtered, nullptr, _IONBF, 0);
        std::fflush(stderr);
        stderr = filtered;
    }
}
