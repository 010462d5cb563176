// The account's stored form: salted digests, the older unsalted form, the field rules and
// the settings file that holds them.

#include "shell/account/account_store.h"
#include "tovu_test.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace {
// Gives the older unsalted form that stored_forms and answers feed to account_store: SHA-256 over
// the UTF-8 bytes, as 64 lower-case hex digits. The case matters, since one row refuses the same
// digest in upper case.
QString sha256Hex(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
} // namespace

// Qt Test calls each slot once per row of the slot with the same name plus "_data". QFETCH finds a
// column by name and type, so a renamed or retyped column has to change in both slots.
class test_account_store : public QObject
{
    Q_OBJECT

private slots:
    void digest_round_trip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("other");
        // The second column is a near miss that must be refused: other capitals, a letter without
        // its accent, a blank instead of nothing. An empty password is hashed like any other and
        // yields a full stored form.
        QTest::newRow("letters and digits") << "Lovelace1815" << "lovelace1815";
        QTest::newRow("two-byte letters") << QString::fromUtf8("Café1234") << "Cafe1234";
        QTest::newRow("empty") << "" << " ";
    }
    void digest_round_trip()
    {
        QFETCH(QString, password);
        QFETCH(QString, other);
        const QString stored = account_store::hashPassword(password);
        // The form is prefix, iteration count, 16-byte salt (32 hex digits) and 32-byte digest (64
        // hex digits), split by dollar signs. The anchors refuse anything before or after it.
        const auto m = QRegularExpression("^pbkdf2-sha256\\$(\\d+)\\$([0-9a-f]{32})\\$([0-9a-f]{64})$").match(stored);
        QVERIFY2(m.hasMatch(), qPrintable(stored));
        QVERIFY(m.captured(1).toInt() >= 100000);
        // An empty needle is contained in every QString, so the empty row looks for "$$" instead.
        // That cannot occur in a form that passed the pattern, which needs at least one character
        // between two dollar signs.
        QVERIFY(!stored.contains(password.isEmpty() ? QStringLiteral("$$") : password));
        QVERIFY(account_store::verifyPassword(password, stored));
        QVERIFY(!account_store::verifyPassword(other, stored));
        QVERIFY(!account_store::needsRehash(stored));
        // A fresh salt each time: equal passwords never give equal digests.
        QVERIFY(account_store::hashPassword(password) != stored);
    }

    // Published PBKDF2-HMAC-SHA256 vectors, written in the stored form: the digest is the real
    // thing, with its iteration count and salt taken from the stored text.
    void pbkdf2_vectors_data()
    {
        // These salts are four bytes and the counts go down to 1, while hashPassword writes 16
        // bytes and at least 100000 rounds. So verifyPassword has to take both from the text and
        // not insist on today's values.
        QTest::addColumn<QString>("stored");
        QTest::newRow("one iteration")
            << "pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b";
        QTest::newRow("two iterations")
            << "pbkdf2-sha256$2$73616c74$ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43";
        QTest::newRow("4096 iterations")
            << "pbkdf2-sha256$4096$73616c74$c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a";
    }
    void pbkdf2_vectors()
    {
        QFETCH(QString, stored);
        QVERIFY(account_store::verifyPassword("password", stored));
        QVERIFY(!account_store::verifyPassword("Password", stored));
    }

    void stored_forms_data()
    {
        // The two expected values are independent: rehash depends on the stored text alone, so the
        // wrong password for an older digest still reports true. An empty stored text matches
        // nothing, not even an empty password, and has nothing to rehash.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("rehash");
        QTest::newRow("older digest") << sha256Hex("Pass1234") << "Pass1234" << true << true;
        QTest::newRow("older digest, wrong password") << sha256Hex("Pass1234") << "Pass1235" << false << true;
        QTest::newRow("older digest in upper case") << sha256Hex("Pass1234").toUpper() << "Pass1234" << false << true;
        QTest::newRow("password kept as typed") << "Pass1234" << "Pass1234" << false << true;
        QTest::newRow("nothing stored") << "" << "" << false << false;
        // The digest here has 62 hex digits instead of 64. A comparison over the shorter length
        // would accept it, so the length itself has to be checked.
        QTest::newRow("salted form cut short")
            << "pbkdf2-sha256$1$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be1" << "password"
            << false << true;
        QTest::newRow("salted form, no iterations")
            << "pbkdf2-sha256$0$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"
            << "password" << false << true;
        // 2000000000 still fits a 32-bit int, so reading the number succeeds and the refusal has
        // to come from the upper bound on the count.
        QTest::newRow("salted form, damaged work factor")
            << "pbkdf2-sha256$2000000000$73616c74$120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"
            << "password" << false << true;
    }
    void stored_forms()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(bool, rehash);
        QCOMPARE(account_store::verifyPassword(typed, stored), accepted);
        QCOMPARE(account_store::needsRehash(stored), rehash);
    }

    // Only the form is read here: deriving a million rounds would only slow the test.
    void work_factor_bound_data()
    {
        QTest::addColumn<int>("iterations");
        QTest::addColumn<bool>("recognised");
        // The bound is inclusive: ten times the default is recognised and one round more is not.
        // The products are int arithmetic, so the hundredfold row limits the default to 21474836
        // before it overflows.
        QTest::newRow("the default") << account_store::pbkdf2_iterations << true;
        QTest::newRow("ten times the default") << 10 * account_store::pbkdf2_iterations << true;
        QTest::newRow("one round more") << 10 * account_store::pbkdf2_iterations + 1 << false;
        QTest::newRow("a hundred times the default") << 100 * account_store::pbkdf2_iterations << false;
    }
    void work_factor_bound()
    {
        QFETCH(int, iterations);
        QFETCH(bool, recognised);
        const QString stored = QStringLiteral("pbkdf2-sha256$%1$73616c74$"
                                              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b")
                                   .arg(iterations);
        // The four-byte salt does not make a form outdated, so the iteration count alone decides
        // the result in these rows.
        QCOMPARE(account_store::needsRehash(stored), !recognised);
        // A refused form never matches, and answers at once.
        if (!recognised)
            QVERIFY(!account_store::verifyPassword("password", stored));
    }

    void answers_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Answers ignore case, unlike passwords. The salted rows compare a digest, so both sides
        // must be brought to one case before hashing; the Greek row shows that this must reach
        // beyond ASCII and cover accented letters.
        QTest::newRow("salted, other capitals") << account_store::hashAnswer("Rover") << "rOVER" << true;
        QTest::newRow("salted, Greek capitals") << account_store::hashAnswer(QString::fromUtf8("Σοφία"))
                                                << QString::fromUtf8("σΟΦΊΑ") << true;
        QTest::newRow("salted, wrong") << account_store::hashAnswer("Rover") << "Rex" << false;
        // The older digest was taken from the lower-case answer, so the typed "ROVER" has to be
        // lowered before it is hashed. An answer kept as typed is still accepted, whereas a
        // password kept that way is refused.
        QTest::newRow("older digest, other capitals") << sha256Hex("rover") << "ROVER" << true;
        QTest::newRow("kept as typed, other capitals") << "Rover" << "rOvEr" << true;
        QTest::newRow("kept as typed, wrong") << "Rover" << "Rovers" << false;
        QTest::newRow("no answer stored") << "" << "" << false;
    }
    void answers()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(account_store::verifyAnswer(typed, stored), accepted);
        // Hashing no answer gives an empty text, not a digest of nothing. Together with the last
        // row this means that an account without an answer cannot be matched by leaving the field
        // blank.
        QCOMPARE(account_store::hashAnswer(QString()), QString());
    }

    void field_rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nameOk");
        QTest::addColumn<bool>("passwordOk");
        // Eight characters pass as a password and seven do not, counted in characters rather than
        // bytes: the eight Greek letters take 16 bytes in UTF-8. Letters alone or digits alone are
        // enough. The user name has no such minimum, and even an empty one passes.
        QTest::newRow("eight letters and digits") << "abcd1234" << true << true;
        QTest::newRow("seven letters") << "abcdefg" << true << false;
        QTest::newRow("Greek letters") << QString::fromUtf8("αβγδεζηθ") << true << true;
        QTest::newRow("Cyrillic and digits") << QString::fromUtf8("Привет12") << true << true;
        QTest::newRow("CJK letters") << QString::fromUtf8("水火木金土日月星") << true << true;
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢٣٤٥٦٧٨") << true << true;
        // From here to the last but one row the texts have nine characters, so length cannot be
        // the cause of a refusal; the one odd character is.
        QTest::newRow("underscore") << "abcd_1234" << false << false;
        QTest::newRow("hyphen") << "abcd-1234" << false << false;
        QTest::newRow("blank") << "abcd 1234" << false << false;
        QTest::newRow("full stop") << "abcd.1234" << false << false;
        QTest::newRow("exclamation") << "abcd1234!" << false << false;
        QTest::newRow("superscript digit") << QString::fromUtf8("abcd1234²") << false << false;
        QTest::newRow("Roman numeral") << QString::fromUtf8("abcd1234Ⅻ") << false << false;
        // This character is a letter, but a QString holds it as two UTF-16 units, and the rules
        // refuse it.
        QTest::newRow("beyond the BMP") << QString::fromUtf8("abcd1234𝐀") << false << false;
        QTest::newRow("empty") << "" << true << false;
    }
    void field_rules()
    {
        QFETCH(QString, text);
        QFETCH(bool, nameOk);
        QFETCH(bool, passwordOk);
        QCOMPARE(account_store::usernameRule(text), nameOk);
        QCOMPARE(account_store::passwordRule(text), passwordOk);
    }

    void settings_file_owner_only()
    {
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther;
        QString file;
        {
            // The file has to exist before its permissions can be changed, so a value is synced
            // first and the name is kept for use after the object is gone.
            QSettings settings;
            settings.setValue("WINDOW_MAIN/wx", 10);
            settings.sync();
            file = settings.fileName();
        }
        // Opens the file to group and others on purpose, so that the check below shows write()
        // closing it and not merely a strict default.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        account_store::write({{"username", "ada"}, {"password", account_store::hashPassword("Lovelace1")}});
        QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());
        // A missing file or one without any permissions would pass the previous check too; this
        // one rules both out.
        QVERIFY(QFile::permissions(file) & QFile::ReadOwner);

        // A later write of any other group keeps the file closed to others.
        {
            // QSettings writes pending changes when it is destroyed, so the inner block must end
            // before the permissions are read again.
            QSettings settings;
            settings.setValue("WINDOW_MAIN/wy", 20);
        }
        QCOMPARE(QFile::permissions(file) & others, QFileDevice::Permissions());
        QCOMPARE(login_account::read().username, QStringLiteral("ada"));
    }
};

TOVU_TEST_CORE_MAIN(test_account_store)
#include "test_account_store.moc"
