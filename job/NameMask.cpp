// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameMask.h"

#include "Clock.h"
#include "ContentCache.h"
#include "Digests.h"
#include "FileInfo.h"
#include "MusicTags.h"
#include "NoCaseText.h"
#include "PathText.h"
#include "PhotoDate.h"
#include "PictureSize.h"
#include "SealedText.h"

#include <array>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString OfnameVar = u"%ofname%"_s;
const QString OextVar = u"%oext%"_s;
const QString WidthVar = u"%width%"_s;
const QString HeightVar = u"%height%"_s;
const QString SizeVar = u"%size%"_s;
const QString SizeKBVar = u"%sizeKB%"_s;
const QString SizeMBVar = u"%sizeMB%"_s;
const QString Crc32Var = u"%CRC32%"_s;
const QString StampVar = u"%Stamp%"_s;
const QString Md5Var = u"%MD5%"_s;
const QString Sha1Var = u"%SHA1%"_s;
const QString TakenVar = u"%Taken%"_s;
const QString TakenDateVar = u"%TakenDate%"_s;
const QString ModifiedVar = u"%Modified%"_s;
const QString ModifiedDateVar = u"%ModifiedDate%"_s;
const QString LeadZeroVar = u"%LeadZero%"_s;
const QString Lead100Var = u"%Lead100%"_s;
const QString CounterVar = u"%Counter%"_s;

// What the file says about itself, in the order replaced.
enum class Fact { Artist, AlbumArtist, Album, Title, Genre, Year, Track, Disc, Camera, Lens, DateTime, Date };
struct FactVariable
{
    Fact fact;
    QString name;
    MusicFields tag; // none for a fact that is no music tag
};
const FactVariable FactVariables[] = {
    {Fact::Artist, u"%Artist%"_s, MusicField::Artist},
    {Fact::AlbumArtist, u"%AlbumArtist%"_s, MusicField::AlbumArtist},
    {Fact::Album, u"%Album%"_s, MusicField::Album},
    {Fact::Title, u"%Title%"_s, MusicField::Title},
    {Fact::Genre, u"%Genre%"_s, MusicField::Genre},
    {Fact::Year, u"%Year%"_s, MusicField::Year},
    {Fact::Track, u"%Track%"_s, MusicField::Track},
    {Fact::Disc, u"%Disc%"_s, MusicField::Disc},
    {Fact::Camera, u"%Camera%"_s, {}},
    {Fact::Lens, u"%Lens%"_s, {}},
    {Fact::DateTime, u"%DateTime%"_s, {}},
    {Fact::Date, u"%Date%"_s, {}},
};

bool HasFileVariable(const QString& text)
{
    static const NoCaseSearches fileVariables{&WidthVar, &HeightVar, &SizeVar, &SizeKBVar, &SizeMBVar, &Crc32Var,
                                              &StampVar, &Md5Var, &Sha1Var, &TakenVar, &TakenDateVar,
                                              &ModifiedVar, &ModifiedDateVar};
    return fileVariables.anyIn(text);
}

// Replaced first, as the names of files may bring variables of their own.
QString WithNameParts(const QString& mask, const QString& sourcePath)
{
    // A plan asks whether a file's name reads its contents and then makes the name: the
    // same text twice in a row on one thread.
    struct Last
    {
        QString mask;
        QString sourcePath;
        QString text;
    };
    thread_local Last last;
    if (!last.mask.isNull() && last.sourcePath == sourcePath && last.mask == mask)
        return last.text;
    const QString name = NamePart(sourcePath);
    const QString text = ReplaceAllNoCase(ReplaceAllNoCase(mask, OfnameVar, BodyOf(name)), OextVar, ExtensionOf(name));
    last = Last{mask, sourcePath, text};
    return text;
}

// Digests known so far for one call (from the cache or read), so that each file is
// read once even when an earlier replacement decides what a later one needs.
class NeededDigests
{
public:
    NeededDigests(const QString& path, ContentCache::Values& known) : m_path(path), m_known(known) {}

    void ensure(bool crc32, bool md5, bool sha1)
    {
        DigestRequest request;
        request.crc32 = crc32 && !m_known.crc32;
        request.md5 = md5 && !m_known.md5Hex;
        request.sha1 = sha1 && !m_known.sha1Hex;
        if (!request.crc32 && !request.md5 && !request.sha1)
            return;
        const DigestResult got = ComputeDigests(m_path, request);
        if (request.crc32)
            m_known.crc32 = got.crc32;
        if (request.md5)
            m_known.md5Hex = got.md5Hex;
        if (request.sha1)
            m_known.sha1Hex = got.sha1Hex;
    }

    quint32 crc32() const { return *m_known.crc32; }
    const QString& md5Hex() const { return *m_known.md5Hex; }
    const QString& sha1Hex() const { return *m_known.sha1Hex; }

private:
    const QString& m_path;
    ContentCache::Values& m_known;
};

bool HasFactVariable(const QString& text)
{
    static const NoCaseSearches names = [] {
        std::array<const QString*, std::size(FactVariables)> all;
        for (size_t k = 0; k < all.size(); ++k)
            all[k] = &FactVariables[k].name;
        return NoCaseSearches(all);
    }();
    return names.anyIn(text);
}

// Reads what the variables ask for, each source once.
class FileFacts
{
public:
    // Of the tags, only wanted are read, unless a cache asks for them all.
    FileFacts(const QString& path, const FileLook& look, MusicFields wanted, ContentCache* cache)
        : m_path(path), m_look(look), m_wanted(wanted), m_cache(cache)
    {
    }

    QString value(Fact fact)
    {
        switch (fact) {
        case Fact::Artist: return tags().artist;
        case Fact::AlbumArtist: return tags().albumArtist;
        case Fact::Album: return tags().album;
        case Fact::Title: return tags().title;
        case Fact::Genre: return tags().genre;
        case Fact::Year: return tags().year;
        case Fact::Track: return tags().track;
        case Fact::Disc: return tags().disc;
        case Fact::Camera: return photo().camera;
        case Fact::Lens: return photo().lens;
        case Fact::DateTime: return dateTime();
        case Fact::Date: return NameDatePart(dateTime());
        }
        return {};
    }

private:
    const MusicTags& tags()
    {
        if (m_tags)
            return *m_tags;
        const std::optional<ContentCache::Stamp> stamp = m_cache ? ContentCache::StampOf(m_path) : std::nullopt;
        if (stamp) {
            ContentCache::Values known = m_cache->find(m_path, *stamp);
            if (!known.musicTags) {
                known.musicTags = ReadMusicTags(m_path, m_look, AllMusicFields);
                m_cache->store(m_path, *stamp, known);
            }
            m_tags = known.musicTags;
        } else {
            m_tags = ReadMusicTags(m_path, m_look, m_wanted);
        }
        return *m_tags;
    }

    const PhotoFacts& photo()
    {
        if (!m_photo)
            m_photo = ReadPhotoFacts(m_path, m_look);
        return *m_photo;
    }

    QString dateTime()
    {
        const QString& taken = photo().taken;
        return taken.isEmpty() ? FileModifiedText(m_look) : taken;
    }

    const QString& m_path;
    const FileLook& m_look;
    const MusicFields m_wanted;
    ContentCache* const m_cache;
    std::optional<MusicTags> m_tags;
    std::optional<PhotoFacts> m_photo;
};

} // namespace

QString ExpandMask(const QString& mask, const QString& sourcePath, ContentCache* cache)
{
    return ExpandMask(mask, sourcePath, cache, nullptr);
}

QString ExpandMask(const QString& mask, const QString& sourcePath, ContentCache* cache, const QString* knownTaken,
                   const FileLook* knownLook)
{
    QString text = WithNameParts(mask, sourcePath);
    if (!HasFileVariable(text))
        return text;
    // Taken before any slow digest, as the moment the name is made, and only for a
    // stamp: asking the clock for every name was a twentieth of a plan's time. In local
    // time only when the stamp is wanted, as that conversion is not free.
    const QDateTime now = ContainsNoCase(text, StampVar) ? CurrentDateTimeUtc() : QDateTime();
    // One look serves every value that the file system tells without opening the file.
    const FileLook look = knownLook ? *knownLook : LookAt(sourcePath);
    if (!look.found || look.directory)
        return text;

    const std::optional<ContentCache::Stamp> stamp =
        cache ? ContentCache::StampOf(sourcePath) : std::nullopt;
    ContentCache::Values known = stamp ? cache->find(sourcePath, *stamp) : ContentCache::Values();

    if (ContainsNoCase(text, WidthVar) || ContainsNoCase(text, HeightVar)) {
        if (!known.pictureSize)
            known.pictureSize = PictureSize(sourcePath);
        const std::optional<QSize> size = *known.pictureSize;
        text = ReplaceAllNoCase(text, WidthVar, size ? QString::number(size->width()) : QString());
        text = ReplaceAllNoCase(text, HeightVar, size ? QString::number(size->height()) : QString());
    }

    if (ContainsNoCase(text, SizeVar) || ContainsNoCase(text, SizeKBVar)
        || ContainsNoCase(text, SizeMBVar)) {
        const qint64 bytes = look.size;
        text = ReplaceAllNoCase(text, SizeVar, QString::number(bytes));
        text = ReplaceAllNoCase(text, SizeKBVar, QString::number(bytes / 1000));
        text = ReplaceAllNoCase(text, SizeMBVar, QString::number(bytes / 1000 / 1000));
    }

    // The digests wanted later are taken in the same read; the replacements in between
    // (a "#" number, the stamp) hardly ever add or remove one, and if they do, the next
    // step reads what is still missing.
    NeededDigests digests(sourcePath, known);
    if (ContainsNoCase(text, Crc32Var)) {
        digests.ensure(true, ContainsNoCase(text, Md5Var), ContainsNoCase(text, Sha1Var));
        text = ReplaceAllNoCase(text, Crc32Var, u'#' + QString::number(digests.crc32()));
    }

    if (ContainsNoCase(text, StampVar))
        text = ReplaceAllNoCase(text, StampVar, StampText((now.isValid() ? now : CurrentDateTimeUtc()).toLocalTime()));

    if (ContainsNoCase(text, Md5Var)) {
        digests.ensure(false, true, ContainsNoCase(text, Sha1Var));
        text = ReplaceAllNoCase(text, Md5Var, digests.md5Hex());
    }

    if (ContainsNoCase(text, Sha1Var)) {
        digests.ensure(false, false, true);
        text = ReplaceAllNoCase(text, Sha1Var, digests.sha1Hex());
    }

    if (ContainsNoCase(text, TakenVar) || ContainsNoCase(text, TakenDateVar)) {
        const QString taken = knownTaken ? *knownTaken : PhotoTakenText(sourcePath, look);
        text = ReplaceAllNoCase(text, TakenVar, taken);
        text = ReplaceAllNoCase(text, TakenDateVar, NameDatePart(taken));
    }

    if (ContainsNoCase(text, ModifiedVar) || ContainsNoCase(text, ModifiedDateVar)) {
        const QString modified = FileModifiedText(look);
        text = ReplaceAllNoCase(text, ModifiedVar, modified);
        text = ReplaceAllNoCase(text, ModifiedDateVar, NameDatePart(modified));
    }
    if (stamp)
        cache->store(sourcePath, *stamp, known);
    return text;
}

bool MaskReadsContents(const QString& mask, const QString& sourcePath)
{
    const QString text = WithNameParts(mask, sourcePath);
    // The variables that read a file, and every fact: one look at the text for all.
    static const NoCaseSearches readers = [] {
        std::vector<const QString*> all{&WidthVar, &HeightVar, &Crc32Var, &Md5Var, &Sha1Var, &TakenVar, &TakenDateVar};
        for (const FactVariable& var : FactVariables)
            all.push_back(&var.name);
        return NoCaseSearches(all);
    }();
    return readers.anyIn(text);
}

QString ExpandCounter(const QString& text, qint32 counter)
{
    // Each number is made only for a name that holds its variable.
    QString result = text;
    if (ContainsNoCase(result, LeadZeroVar)) {
        QString leadZero = QString::number(counter);
        if (counter <= 9)
            leadZero.prepend(u'0');
        result = ReplaceAllNoCase(result, LeadZeroVar, leadZero);
    }
    if (ContainsNoCase(result, Lead100Var)) {
        QString lead100 = QString::number(counter);
        if (counter <= 9)
            lead100.prepend(u"00"_s);
        else if (counter <= 99)
            lead100.prepend(u'0');
        result = ReplaceAllNoCase(result, Lead100Var, lead100);
    }
    return result;
}

QString ExpandCounter(const QString& text, qint32 counter, int counterWidth)
{
    const QString result = ExpandCounter(text, counter);
    if (!ContainsNoCase(result, CounterVar))
        return result;
    const QString digits = QString::number(qAbs(qint64(counter))).rightJustified(counterWidth, u'0');
    return ReplaceAllNoCase(result, CounterVar, counter < 0 ? u'-' + digits : digits);
}

QString ExpandFileFacts(const QString& text, const QString& sourcePath, ContentCache* cache, const FileLook* knownLook)
{
    if (!HasFactVariable(text))
        return text;
    const FileLook look = knownLook ? *knownLook : LookAt(sourcePath);
    if (!look.found || look.directory)
        return text;
    MusicFields wanted;
    for (const FactVariable& var : FactVariables) {
        if (var.tag && ContainsNoCase(text, var.name))
            wanted |= var.tag;
    }
    FileFacts facts(sourcePath, look, wanted, cache);
    SealedText sealed(text);
    for (const FactVariable& var : FactVariables) {
        if (sealed.contains(var.name))
            sealed.replace(var.name, facts.value(var.fact));
    }
    return sealed.text();
}

QString ExpandName(const QString& mask, const QString& sourcePath, qint32 counter, ContentCache* cache,
                   int counterWidth, const QString* knownTaken, const FileLook* knownLook)
{
    // What the mask itself holds is asked once for a run of names, not for each.
    struct MaskTraits
    {
        QString mask;
        bool counter = false;
        bool facts = false;
    };
    thread_local MaskTraits traits;
    if (traits.mask.isNull() || traits.mask != mask)
        traits = MaskTraits{mask, ContainsNoCase(mask, CounterVar), HasFactVariable(mask)};
    const QString expanded = ExpandMask(mask, sourcePath, cache, knownTaken, knownLook);
    const QString name = traits.counter ? ExpandCounter(expanded, counter, counterWidth)
                                        : ExpandCounter(expanded, counter);
    return traits.facts ? ExpandFileFacts(name, sourcePath, cache, knownLook) : name;
}
