// SPDX-License-Identifier: GPL-3.0-or-later
#include "MaskVariablesHelp.h"

#include "RunTexts.h"

using namespace Qt::Literals::StringLiterals;

// Builds one long help text in memory and returns it: a heading and introduction, a table with one
// entry per mask variable, then paragraphs on the counter, the name rules and the order of
// replacement. It reads no file or setting; only the installed translation changes the result.
// Each translated piece is looked up while the function runs, so the translations must be loaded
// first, as main does before it parses the command line. The array is built first, the text is
// started with the introduction, and the loop and the closing paragraphs then append to it in
// reading order.
QString MaskVariablesHelp()
{
    // One entry per variable, in the order they are replaced; new variables append theirs.
    const QString variables[] = {
        //: One variable of --help-variables: its name after two spaces, what it gives from
        //: column 15 on (or after one space when the name is longer), lines of at most 80
        //: characters.
        TessellonRun::tr(R"(  %ofname%    The file's name without its directory and extension.
              archive.tar.gz gives archive.tar; .profile gives .profile.)"),
        TessellonRun::tr(R"(  %oext%      The extension with its dot: .gz for archive.tar.gz; empty for
              README and .profile.)"),
        TessellonRun::tr("  %width%     A picture's width in pixels, from its header: 640."),
        TessellonRun::tr(R"(  %height%    A picture's height in pixels: 480. Pictures are bmp, gif, ico,
              cur, icns, jpeg (jpg, jpe, jfif), pbm, pgm, ppm, png, tga, tif,
              tiff, wbmp, webp, xbm and xpm, chosen by the extension (a name
              without one by its contents). For any other file, and for a
              picture that cannot be read, both are empty: the mask
              %width%x%height% gives "x".)"),
        TessellonRun::tr("  %Size%      The size in bytes: 1999999."),
        TessellonRun::tr(R"(  %SizeKB%    The size in thousands of bytes (1000, not 1024), cut off: 1999;
              999 bytes give 0.)"),
        TessellonRun::tr(R"(  %SizeMB%    The size in millions of bytes, cut off: 1 for 1999999 bytes,
              5000 for 5000000000.)"),
        TessellonRun::tr(R"(  %CRC32%     "#" and the CRC-32 (the one of zip and zlib) in decimal, without
              leading zeros: #3421780262 for a file holding 123456789; #0 for an
              empty file.)"),
        TessellonRun::tr(R"(  %Stamp%     The date and time the name is made, in the short date and long
              time format of the user's locale, with every "/" and ":" made a
              "-": 14-12-2024 16-32-05 (day/month/year, 24 hours). At exactly
              midnight only the date. Taken for each file, so the files of one
              run may get different stamps.)"),
        TessellonRun::tr(R"(  %MD5%       The MD5 of the contents, 32 lowercase hexadecimal digits:
              d41d8cd98f00b204e9800998ecf8427e for an empty file.)"),
        TessellonRun::tr(R"(  %SHA1%      The SHA-1 of the contents, 40 lowercase hexadecimal digits:
              da39a3ee5e6b4b0d3255bfef95601890afd80709 for an empty file.)"),
        TessellonRun::tr(R"(  %Taken%     The date and time the picture was taken, from its Exif
              DateTimeOriginal, else DateTimeDigitized, else DateTime:
              2026-07-14 18-03-22, the same in every locale. Empty for a file
              without such a date, with a broken Exif block or that is no
              picture (JPEG, TIFF, PNG, WebP, HEIF and camera raw files carry
              Exif). The mask %Taken%_%ofname%.jpg gives IMG_0042.JPG the
              name 2026-07-14 18-03-22_IMG_0042.jpg.)"),
        TessellonRun::tr("  %TakenDate% The date alone: 2026-07-14."),
        TessellonRun::tr("  %Modified%  The file's modification time in local time: 2026-07-14 18-03-22."),
        TessellonRun::tr("  %ModifiedDate% The date alone: 2026-07-14."),
        TessellonRun::tr("  %LeadZero%  The counter, padded with zeros to two digits: 01, 09, 10, 100."),
        TessellonRun::tr(R"(  %Lead100%   The counter, padded with zeros to three digits: 001, 010, 100,
              1234.)"),
        TessellonRun::tr(R"(  %Counter%   The counter, padded with zeros to the counter width
              (--counter-width, 0 to 12; none by default): 000001 with a width
              of 6.)"),
        TessellonRun::tr(R"(  %Artist%    From an audio file's tags (MP3 with ID3v2 or ID3v1, FLAC, Ogg
              Vorbis, Opus, MP4/M4A, WAV, AIFF): the artist, The Beatles.
              ID3v2 comes before ID3v1, and of several values the first.)"),
        TessellonRun::tr("  %AlbumArtist% The album's artist: Various Artists."),
        TessellonRun::tr("  %Album%     The album: Abbey Road."),
        TessellonRun::tr("  %Title%     The title: Come Together."),
        TessellonRun::tr("  %Genre%     The genre: Rock."),
        TessellonRun::tr("  %Year%      The year, four digits: 1969."),
        TessellonRun::tr("  %Track%     The track number alone, at least two digits: 07 for 7/17."),
        TessellonRun::tr("  %Disc%      The disc number alone: 1 for 1/2."),
        TessellonRun::tr(R"(  %Camera%    The camera's Exif make and model, the make left out when the
              model begins with it: Canon EOS R5, SONY ILCE-7M3.)"),
        TessellonRun::tr("  %Lens%      The lens model from Exif: RF24-105mm F4 L IS USM."),
        TessellonRun::tr(R"(  %DateTime%  The date taken as %Taken% gives it, else the modification time as
              %Modified% gives it, so every file gets one: 2026-07-14 18-03-22.)"),
        TessellonRun::tr("  %Date%      The date alone: 2026-07-14."),
    };
    // The blank lines between paragraphs stand outside the translated strings, so a translation
    // cannot lose them. Line breaks inside a raw string are part of the text and of the key that
    // finds its translation: rewrapping a paragraph changes the key, and the English text is shown
    // until the translation files are updated. A raw string also ends at the first closing
    // parenthesis followed by a quote, so that pair cannot occur within the wording.
    QString text = TessellonRun::tr("Mask variables") + u"\n\n"_s
                   + TessellonRun::tr(R"(A name mask is text with variables; each variable is replaced by a value of the
file, and the result is the whole new name: nothing is added, so a mask without
%oext% gives names without an extension. Case is ignored (%size% = %Size%).)") + u"\n\n"_s;
    // The entries carry no line end of their own after their last line, so each gets it here; one
    // written into an entry would leave a gap in the table. The array's order is the printed
    // order, and the closing paragraphs rely on it.
    for (const QString& variable : variables)
        text += variable + u'\n';
    // The first line end leaves a blank line after the table. By the counter rule, a start of 5
    // and a step of 10 give 5, 15 and 25, as positions count from 0. The sample command is left
    // out of translation, and its raw string keeps the backslash and brings its own blank lines.
    // In it the mask gives IMG_0042.JPG, the find rule leaves 0042.JPG and the extension rule
    // makes 0042.jpg. The last paragraph names the range %Artist% to %Date%, so an entry moved
    // into or out of it, or added after %Date%, changes what that paragraph must say.
    text += u'\n' + TessellonRun::tr(R"(The counter of a file is the start count (--start, 1 by default; below 1 counts
as 1) plus the file's position in the list of the run, times the step (--step,
1 by default), in the order that --sort gives (the list's own by default), or
in its own directory with --counter-per-directory: the first file gets the
start count itself.)") + u"\n\n"_s
            + TessellonRun::tr(R"(After the mask, the rules of the job (--find, --replace, --case, --ext-case; see
--help) edit the file name that the mask made:)")
            + uR"(

  tessellon-run --dry-run --mask "%ofname%%oext%" --find "IMG_" --ext-case lower \
      --dir ~/Pictures
  ~/Pictures/IMG_0042.JPG -> ~/Pictures/0042.jpg

)"_s
            + TessellonRun::tr(R"(The variables are replaced in the order above, each in the text that the ones
before it made, so a variable name that a file name contains is replaced too.
A file that no longer exists when its name is made keeps every variable after
%oext% as it is written.)") + u"\n\n"_s
            + TessellonRun::tr(R"(The values from %Artist% to %Date% come from the file itself: a file without
them gives empty text, every "/" and control character in them becomes "-",
spaces at their ends go, and they are cut to 120 bytes. They are replaced last,
and a "%" in them stays: a title "100%ofname%" gives 100%ofname%.)") + u'\n';
    // The text already ends in one line end, and main writes help text without adding another. No
    // arg() call is made on it here, so the percent signs of the variables are written singly and
    // come out as they stand.
    return text;
}
