// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// While one exists, warnings that Qt and its image plugins send through Qt's message
// handler on this thread ("libpng error: Read Error", "QTgaHandler::canRead(): ...") are
// dropped: a file that is no picture, or a damaged one, is an ordinary case for a
// picture size, and such lines would land between the log and the reasons on
// standard error. Other threads' messages, and errors, pass as before.
class QuietDecoderWarnings
{
public:
    QuietDecoderWarnings();
    ~QuietDecoderWarnings();
    QuietDecoderWarnings(const QuietDecoderWarnings&) = delete;
    QuietDecoderWarnings& operator=(const QuietDecoderWarnings&) = delete;
};
