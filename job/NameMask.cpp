#include "NameMask.h"

#include "Clock.h"
#include "Digests.h"
#include "FileInfo.h"
#include "NoCaseText.h"
#include "PathText.h"
#include "PhotoDate.h"
#include "PictureSize.h"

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

bool HasFileVariable(const QString& text)
{
    if (!text.contains(u'%'))
        return false;
    for (const QString* var : {&WidthVar, &HeightVar, &SizeVar, &SizeKBVar, &SizeMBVar, &Crc32Var,
                               &StampVar, &Md5Var, &Sha1Var, &TakenVar, &TakenDateVar, &ModifiedVar,
                               &ModifiedDateVar}) {
        if (ContainsNoCase(text, *var))
            return true;
    }
    return false;
}

// Replaced first, as the names of files may bring variables of their own.
QString WithNameParts(const QString& mask, const QString& sourcePath)
{
    const QString name = NamePart(sourcePath);
    const QString text = ReplaceAllNoCase(mask, OfnameVar, BodyOf(name));
    return ReplaceAllNoCase(text, OextVar, ExtensionOf(name));
}

// Digests computed so far for one call, so that each file is read once even when an
// earlier replacement decides what a later one needs.
class NeededDigests
{
public:
    explicit NeededDigests(const QString& path) : m_path(path) {}

    void ensure(bool crc32, bool md5, bool sha1)
    {
        DigestRequest request;
        request.crc32 = crc32 && !m_haveCrc32;
        request.md5 = md5 && !m_haveMd5;
        request.sha1 = sha1 && !m_haveSha1;
        if (!request.crc32 && !request.md5 && !request.sha1)
            return;
        const DigestResult got = ComputeDigests(m_path, request);
        if (request.crc32) {
            m_result.crc32 = got.crc32;
            m_haveCrc32 = true;
        }
        if (request.md5) {
            m_result.md5Hex = got.md5Hex;
            m_haveMd5 = true;
        }
        if (request.sha1) {
            m_result.sha1Hex = got.sha1Hex;
            m_haveSha1 = true;
        }
    }

    const DigestResult& result() const { return m_result; }

private:
    const QString& m_path;
    DigestResult m_result;
    bool m_haveCrc32 = false;
    bool m_haveMd5 = false;
    bool m_haveSha1 = false;
};

} // namespace

QString ExpandMask(const QString& mask, const QString& sourcePath)
{
    // Taken first, before any slow digest, as the moment the name is made; in local
    // time only when the stamp is wanted, as that conversion is not free.
    const QDateTime now = CurrentDateTimeUtc();

    QString text = WithNameParts(mask, sourcePath);
    if (!HasFileVariable(text))
        return text;
    // One look serves every value that the file system tells without opening the file.
    const FileLook look = LookAt(sourcePath);
    if (!look.found || look.directory)
        return text;

    if (ContainsNoCase(text, WidthVar) || ContainsNoCase(text, HeightVar)) {
        const std::optional<QSize> size = PictureSize(sourcePath);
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
    NeededDigests digests(sourcePath);
    if (ContainsNoCase(text, Crc32Var)) {
        digests.ensure(true, ContainsNoCase(text, Md5Var), ContainsNoCase(text, Sha1Var));
        text = ReplaceAllNoCase(text, Crc32Var, u'#' + QString::number(digests.result().crc32));
    }

    if (ContainsNoCase(text, StampVar))
        text = ReplaceAllNoCase(text, StampVar, StampText(now.toLocalTime()));

    if (ContainsNoCase(text, Md5Var)) {
        digests.ensure(false, true, ContainsNoCase(text, Sha1Var));
        text = ReplaceAllNoCase(text, Md5Var, digests.result().md5Hex);
    }

    if (ContainsNoCase(text, Sha1Var)) {
        digests.ensure(false, false, true);
        text = ReplaceAllNoCase(text, Sha1Var, digests.result().sha1Hex);
    }

    if (ContainsNoCase(text, TakenVar) || ContainsNoCase(text, TakenDateVar)) {
        const QString taken = PhotoTakenText(sourcePath, look);
        text = ReplaceAllNoCase(text, TakenVar, taken);
        text = ReplaceAllNoCase(text, TakenDateVar, NameDatePart(taken));
    }

    if (ContainsNoCase(text, ModifiedVar) || ContainsNoCase(text, ModifiedDateVar)) {
        const QString modified = FileModifiedText(look);
        text = ReplaceAllNoCase(text, ModifiedVar, modified);
        text = ReplaceAllNoCase(text, ModifiedDateVar, NameDatePart(modified));
    }
    return text;
}

bool MaskReadsContents(const QString& mask, const QString& sourcePath)
{
    const QString text = WithNameParts(mask, sourcePath);
    if (!text.contains(u'%'))
        return false;
    for (const QString* var : {&WidthVar, &HeightVar, &Crc32Var, &Md5Var, &Sha1Var, &TakenVar, &TakenDateVar}) {
        if (ContainsNoCase(text, *var))
            return true;
    }
    return false;
}

QString ExpandCounter(const QString& text, qint32 counter)
{
    const QString digits = QString::number(counter);
    QString leadZero = digits;
    if (counter <= 9)
        leadZero.prepend(u'0');
    QString lead100 = digits;
    if (counter <= 9)
        lead100.prepend(u"00"_s);
    else if (counter <= 99)
        lead100.prepend(u'0');
    QString result = ReplaceAllNoCase(text, LeadZeroVar, leadZero);
    return ReplaceAllNoCase(result, Lead100Var, lead100);
}
