// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenFileLimit.h"

#include <sys/resource.h>

void RaiseOpenFileLimit()
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    // Failing leaves the old limit, which still works.
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
}
