// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <functional>

using BlockConsumer = std::function<void(const char* data, std::size_t length)>;

// Reads the open file fd from its current offset to its end once, in blocks of
// IoBlockSize, and gives every block in order to both consumers: callerPart on the
// calling thread, helperPart on a helper thread or, when the helper falls behind, on the
// calling thread too. helperPart must not throw. Worth it for large files whose
// callerPart costs about as much as the reading and helperPart together.
// Throws IoError naming path when a read fails; both parts have then seen the same
// blocks, none after the failure.
void ReadSplitOverTwoThreads(int fd, const QString& path, const BlockConsumer& callerPart,
                             const BlockConsumer& helperPart);
