/*
 * Turns passwords and security answers into salted PBKDF2 digests, checks typed text against
 * stored values, and reads and writes the LOGIN settings group. A new digest takes a random salt
 * and the shared work factor; a check parses the stored text and derives again with the salt and
 * count found there. Text outside the salted form is tried as plain SHA-256 and, for answers, as
 * the words themselves; needsRehash() tells the caller that such a value is due for replacing.
 * write() narrows the settings file's permissions before it stores anything.
 */
#include "account_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

namespace {

const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr int hash_bytes = 32;
// A stored work factor beyond this is damage, not a digest: checking it would stall sign-in
// for seconds. Ten times the default still checks in about a second.
constexpr int most_iterations = 10 * account_store::pbkdf2_iterations;
// Shared by the whole process and read by hashPassword(); checks use the count inside the stored
// digest, so changing this leaves existing digests valid.
int work_factor = account_store::pbkdf2_iterations;

QByteArray derive(const QString &text, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text.toUtf8(), salt,
                                              iterations, hash_bytes);
}

QByteArray randomSalt()
{
    QByteArray salt(account_store::salt_bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return salt;
}

// An empty string passes, so callers must check the length themselves.
bool isHex(const QString &s, bool lowerOnly)
{
    for (QChar c : s) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool lower = c >= u'a' && c <= u'f';
        const bool upper = !lowerOnly && c >= u'A' && c <= u'F';
        if (!digit && !lower && !upper)
            return false;
    }
    return true;
}

// The older stored form: 64 hex digits of plain SHA-256.
bool isLegacyDigest(const QString &s, bool lowerOnly) { return s.size() == 64 && isHex(s, lowerOnly); }

QByteArray legacyDigest(const QString &text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

struct salted
{
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// Splits the salted form; false when stored is not in it.
bool parseSalted(const QString &stored, salted &out)
{
    // A well-formed value gives four parts: scheme, count, 32 hex digits of salt and 64 of hash.
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != scheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > most_iterations)
        return false;
    // Checked before decoding because fromHex() skips characters that are not hex instead of
    // failing.
    if (!isHex(parts[2], true) || !isHex(parts[3], true))
        return false;
    out.salt = QByteArray::fromHex(parts[2].toLatin1());
    out.hash = QByteArray::fromHex(parts[3].toLatin1());
    return !out.salt.isEmpty() && out.hash.size() == hash_bytes;
}

bool verifySalted(const QString &typed, const salted &s)
{
    return account_store::constantTimeEquals(derive(typed, s.salt, s.iterations), s.hash);
}

} // namespace

login_account login_account::read()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("LOGIN"));
    login_account a;
    a.loginEnabled = settings.value(QStringLiteral("loginEnabled")).toBool();
    a.username = settings.value(QStringLiteral("username")).toString();
    a.password = settings.value(QStringLiteral("password")).toString();
    a.passwordClue = settings.value(QStringLiteral("passwordClue")).toString();
    a.securityQ = settings.value(QStringLiteral("securityQ")).toString();
    a.securityA = settings.value(QStringLiteral("securityA")).toString();
    a.loginLock = settings.value(QStringLiteral("loginLock")).toBool();
    a.saveinfo = settings.value(QStringLiteral("saveinfo")).toBool();
    settings.endGroup();
    return a;
}

int account_store::iterations() { return work_factor; }

void account_store::setIterations(int count) { work_factor = count > 0 ? count : pbkdf2_iterations; }

// The count and salt travel inside the result, so hashing the same text twice gives different
// strings; compare through verifyPassword(), not by equality.
QString account_store::hashPassword(const QString &text)
{
    const QByteArray salt = randomSalt();
    return QStringLiteral("%1$%2$%3$%4")
        .arg(scheme)
        .arg(work_factor)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(text, salt, work_factor).toHex()));
}

QString account_store::hashAnswer(const QString &answer)
{
    return answer.isEmpty() ? QString() : hashPassword(answer.toLower());
}

bool account_store::verifyPassword(const QString &typed, const QString &stored)
{
    salted s;
    if (parseSalted(stored, s))
        return verifySalted(typed, s);
    if (isLegacyDigest(stored, true))
        return constantTimeEquals(legacyDigest(typed), stored.toLatin1());
    return false;
}

bool account_store::verifyAnswer(const QString &typed, const QString &stored)
{
    // Lower-cased as in hashAnswer(), so "Blue" matches the digest made from "blue". An empty
    // stored answer matches nothing, not even an empty reply.
    const QString answer = typed.toLower();
    salted s;
    if (parseSalted(stored, s))
        return verifySalted(answer, s);
    if (isLegacyDigest(stored, false))
        return constantTimeEquals(legacyDigest(answer), stored.toLatin1());
    // An answer kept as typed by an older version.
    return !stored.isEmpty() && constantTimeEquals(answer.toUtf8(), stored.toLower().toUtf8());
}

bool account_store::needsRehash(const QString &stored)
{
    // Any non-empty text that fails to parse counts, damaged values included, so callers ask only
    // after a successful check. A salted digest with another work factor is left as it is.
    salted s;
    return !stored.isEmpty() && !parseSalted(stored, s);
}

bool account_store::letterOrDigit(QChar c)
{
    return c.isLetter() || c.category() == QChar::Number_DecimalDigit;
}

bool account_store::usernameRule(const QString &name)
{
    // A character outside the basic plane arrives as two surrogate halves, neither of which is a
    // letter, so such a name is refused.
    for (QChar c : name)
        if (!letterOrDigit(c))
            return false;
    return true;
}

bool account_store::passwordRule(const QString &password)
{
    return password.size() >= 8 && usernameRule(password);
}

bool account_store::constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // OR keeps every differing bit: 0x61 against 0x63 leaves 0x02, and later equal bytes cannot
    // clear it.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

void account_store::write(const std::vector<std::pair<QString, QVariant>> &values)
{
    // Closed before the digests go in, not after: the settings writer keeps the mode it finds.
    protectSettingsFile();
    QSettings settings;
    settings.beginGroup(QStringLiteral("LOGIN"));
    // Keys not listed keep their stored values, so callers can update a single entry.
    for (const auto &[key, value] : values)
        settings.setValue(key, value);
    settings.endGroup();
}

void account_store::protectSettingsFile()
{
    QSettings settings;
    const QString path = settings.fileName();
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (!QFile::exists(path)) {
        // A file the settings writer created would take the umask's mode for its first write.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // NewOnly fails if the file has appeared meanwhile, so existing settings are not
        // truncated.
        QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
    }
    QFile::setPermissions(path, ownerOnly);
    settings.sync();
}
