// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// The block of every read loop over file contents (digests, copies): large enough that
// system calls and thread hand-overs cost little, small enough to stay in the cache.
inline constexpr std::size_t IoBlockSize = std::size_t(1) << 20;
