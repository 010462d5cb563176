#pragma once
// The local account's stored form: the "LOGIN" settings group, the salted password and
// answer digests, and the rules a user name and a password must meet.

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// The "LOGIN" group as stored; an absent key reads as false or empty text.
struct login_account
{
    bool loginEnabled = false;
    QString username;
    QString password;     // password digest
    QString passwordClue; // stored as typed
    QString securityQ;    // stored as typed
    QString securityA;    // answer digest
    bool loginLock = false;
    bool saveinfo = false;

    static login_account read();
};

class account_store
{
public:
    // Slow enough to make guessing a stolen digest costly, quick enough for one sign-in.
    static constexpr int pbkdf2_iterations = 100000;
    static constexpr int salt_bytes = 16;

    // The work factor of new digests; a stored digest carries its own. Only tests lower it,
    // to keep their many sign-ins quick.
    static int iterations();
    static void setIterations(int count);

    // "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" of the text's UTF-8 bytes, fresh salt.
    static QString hashPassword(const QString &text);
    // The digest of the lower-cased answer; an empty answer stays empty so it is recognisable.
    static QString hashAnswer(const QString &answer);

    // Whether typed matches a stored password digest: the salted form, or the older
    // 64 lower-case hex digits of plain SHA-256. Anything else never matches.
    static bool verifyPassword(const QString &typed, const QString &stored);
    // The answer check ignores capitals; an answer stored as typed still matches.
    static bool verifyAnswer(const QString &typed, const QString &stored);
    // A stored value that is not in the salted form and should be rewritten once verified.
    static bool needsRehash(const QString &stored);

    // Letter or decimal digit by the Unicode database, per UTF-16 code unit.
    static bool letterOrDigit(QChar c);
    // Every character a letter or digit; the empty name passes.
    static bool usernameRule(const QString &name);
    // 8 or more code units, every one a letter or digit.
    static bool passwordRule(const QString &password);

    // Compares without an early exit, so the time taken says nothing of where they differ.
    static bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

    // Sets the given "LOGIN" keys, syncs and leaves the file readable by its owner only.
    static void write(const std::vector<std::pair<QString, QVariant>> &values);
    // The settings file holds the account: keep it away from other users.
    static void protectSettingsFile();
};
