/*
 * Checks the texts, codes and settings that the global class hands out. A single table drives the
 * enum converters: each row names a converter, its input, the expected result and the exact debug
 * lines, and convert turns the name into a call. The other slots pin fixed strings and defaults,
 * the platform codes, the parsing of the format tag and the remembered project folder. Captured
 * output is compared even where none is expected, so a conversion that starts to log fails as
 * surely as one that returns a wrong value.
 */
#include "tovu_test.h"
#include "log_capture.h"

#include "foundation/global.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

// Vocabulary and enum texts: the texts are part of the file formats, so every one
// is checked both ways, with every fallback and the debug lines it writes.
class TestGlobal : public QObject
{
    Q_OBJECT

private:
    // One object serves all slots.
    global glob;

    // Runs one conversion named by kind on value or text; gives the text result (or
    // the value as a number) so one table drives every converter.
    QString convert(const QString &kind, int value, const QString &text)
    {
        // Text converters get the number cast to the enum, which lets a row pass values outside
        // it, such as 7 here. Enum converters give their result back as digits, so both directions
        // fit the one text column.
        if (kind == "dbtype_toString") return glob.dbtype_toString(thermo_data_type(value));
        if (kind == "dbtype_toEnum") return QString::number(glob.dbtype_toEnum(text));
        if (kind == "simType_toString") return glob.simType_toString(simulation_type(value));
        if (kind == "simType_toEnum") return QString::number(glob.simType_toEnum(text));
        if (kind == "activityType_toString") return glob.activityType_toString(activity_type(value));
        if (kind == "activityType_toEnum") return QString::number(glob.activityType_toEnum(text));
        if (kind == "activityType_Translate") return glob.activityType_Translate(activity_type(value));
        if (kind == "activityWaterType_toString")
            return glob.activityWaterType_toString(activityWater_type(value));
        if (kind == "activityWaterType_toEnum")
            return QString::number(glob.activityWaterType_toEnum(text));
        if (kind == "activityWaterType_Translate")
            return glob.activityWaterType_Translate(activityWater_type(value));
        if (kind == "speciesType_toString") return glob.speciesType_toString(data_species_type(value));
        if (kind == "speciesType_toEnum") return QString::number(glob.speciesType_toEnum(text));
        if (kind == "eqkType_toString") return glob.eqkType_toString(eqk_eqn_type(value));
        if (kind == "eqkType_toEnum") return QString::number(glob.eqkType_toEnum(text));
        if (kind == "unitConcn_toString") return glob.unitConcn_toString(units_concn(value));
        if (kind == "unitConcn_toEnum") return QString::number(glob.unitConcn_toEnum(text));
        if (kind == "unitConcnGas_toString") return glob.unitConcnGas_toString(units_concn_gas(value));
        if (kind == "unitConcnGas_toEnum") return QString::number(glob.unitConcnGas_toEnum(text));
        if (kind == "unitH_toString") return glob.unitH_toString(units_H(value));
        if (kind == "unitH_toEnum") return QString::number(glob.unitH_toEnum(text));
        // Ends the run at once, so a misspelled kind in the table cannot pass as an empty result.
        qFatal("unknown converter");
        return {};
    }

private slots:
    void enumTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The lines expected on the debug output, in order. An empty list demands silence.
        QTest::addColumn<QList<QString>>("log");

        // Every known text, both ways, silently.
        struct Enum
        {
            const char *base;
            QList<QString> texts;
        };
        // The position of a text is its numeric value: "eq36_96_sup" stands third and so must
        // convert to and from 2. A new enum value has to be added at its own position, or the rows
        // after it test the wrong numbers.
        const QList<Enum> enums = {
            {"dbtype", {"eq36_96_cmp", "eq36_96_geo", "eq36_96_sup", "eq36_96_ymp", "pqc_3_dat",
                        "llnl_slop16", "thermoddem_19"}},
            {"simType", {"batchSpcn", "batchKin"}},
            {"activityType", {"ac_ideal", "ac_dh", "ac_dh_ext", "ac_dh_davies", "ac_dh_bdot"}},
            {"activityWaterType", {"acw_ideal", "acw_mol_fr", "acw_dh_bdot"}},
            {"speciesType", {"element", "basis", "redox", "aqueous", "solid", "liquid", "gas",
                             "organic", "organicsolid", "ideal"}},
            {"eqkType", {"eqkLog10_polynom", "eqk_TC_pair", "eqkLog10_TC_pair", "eqkLog10_vantHoff"}},
            {"unitConcn", {"molal", "Molar", "ppm"}},
            {"unitConcnGas", {"atm", "fugacity"}},
            {"unitH", {"H", "pH"}},
        };
        for (const Enum &e : enums) {
            for (int v = 0; v < e.texts.size(); ++v) {
                const QString t = e.texts.at(v);
                // Each text gives two rows. For "redox" at position 2, the first turns 2 into
                // "redox" and the second turns "redox" into 2; the input that a converter does not
                // use is left at 0 or empty.
                QTest::addRow("%s %d to text", e.base, v)
                    << QString(e.base) + "_toString" << v << QString() << t << QList<QString>();
                QTest::addRow("%s \"%s\" to value", e.base, qPrintable(t))
                    << QString(e.base) + "_toEnum" << 0 << t << QString::number(v) << QList<QString>();
            }
        }

        // Display names.
        const QList<QString> acNames = {"ideal solution", "Debye-Huckel", "Extended Debye-Huckel",
                                        "Debye-Huckel Davies", "EQ36 B-Dot"};
        for (int v = 0; v < acNames.size(); ++v)
            QTest::addRow("activity name %d", v)
                << "activityType_Translate" << v << QString() << acNames.at(v) << QList<QString>();
        // Display names can repeat across enums: the last one here is also the last activity name
        // above, though its value is 2 there it is 4.
        const QList<QString> acwNames = {"ideal solution", "mole fraction", "EQ36 B-Dot"};
        for (int v = 0; v < acwNames.size(); ++v)
            QTest::addRow("water activity name %d", v)
                << "activityWaterType_Translate" << v << QString() << acwNames.at(v) << QList<QString>();

        // Extra texts read as their value; the value gives the main text back (above).
        QTest::newRow("aux reads as redox") << "speciesType_toEnum" << 0 << "aux" << "2" << QList<QString>();
        // This alias works one way. The text reads as 0, but 0 is written as "H", so a file that
        // is read and saved again changes its spelling.
        QTest::newRow("[H+] reads as H") << "unitH_toEnum" << 0 << "[H+]" << "0" << QList<QString>();

        // Fallbacks and their lines.
        QTest::newRow("dbtype 7") << "dbtype_toString" << 7 << QString() << "eq36_96_cmp"
            << QList<QString>{">> Unknown thermo database type [  7  ] found.", "   Set to [ eq36_96_cmp ]."};
        // Checked along with 7, the first value past the end, so that both sides of the valid
        // range 0 to 6 take the fallback.
        QTest::newRow("dbtype -1") << "dbtype_toString" << -1 << QString() << "eq36_96_cmp"
            << QList<QString>{">> Unknown thermo database type [  -1  ] found.", "   Set to [ eq36_96_cmp ]."};
        // Case counts: one capital letter makes the text unknown, and it falls back to value 0
        // instead of matching. The quotes in the line come from Qt's debug stream, which puts them
        // around strings but not around numbers.
        QTest::newRow("dbtype text") << "dbtype_toEnum" << 0 << "EQ36_96_geo" << "0"
            << QList<QString>{">> Unknown thermo database type [  \"EQ36_96_geo\"  ] found.",
                              "   set to [ eq36_96_cmp ]."};
        QTest::newRow("simtype 2") << "simType_toString" << 2 << QString() << "batchSpcn"
            << QList<QString>{">> Unknown simulation type [  2  ] found.", "   Set to [ batchSpcn ]."};
        QTest::newRow("simtype text") << "simType_toEnum" << 0 << "batch" << "0"
            << QList<QString>{">> Unknown simulation type string [  \"batch\"  ] found",
                              "   Set to type [ batchSpcn ]."};
        // The two activity enums do not fall back to a valid entry. They give a text that says
        // unknown, and they do so without a debug line.
        QTest::newRow("activity 5") << "activityType_toString" << 5 << QString() << "unknown_activity_type"
                                    << QList<QString>();
        QTest::newRow("activity name 5") << "activityType_Translate" << 5 << QString()
                                         << "unknown_activity_type" << QList<QString>();
        // An unknown text gives 5, one past the last valid value 4, so the caller can tell it from
        // a real choice. The water activity below does the same with 3.
        QTest::newRow("activity text") << "activityType_toEnum" << 0 << "ac_DH" << "5" << QList<QString>();
        QTest::newRow("water activity 7") << "activityWaterType_toString" << 7 << QString()
                                          << "unknown_acwtype" << QList<QString>();
        QTest::newRow("water activity name 7") << "activityWaterType_Translate" << 7 << QString()
                                               << "unknown_activityWater_type" << QList<QString>();
        QTest::newRow("water activity text") << "activityWaterType_toEnum" << 0 << "acw" << "3"
                                             << QList<QString>();
        // Species types also report one past the end, 10 after the last valid 9, but unlike the
        // activity types they log it.
        QTest::newRow("species 10") << "speciesType_toString" << 10 << QString() << "unknown_data_species_type"
            << QList<QString>{">> Unknown species type [  10  ] found."};
        QTest::newRow("species empty text") << "speciesType_toEnum" << 0 << "" << "10"
            << QList<QString>{">> Unknown species type string [  \"\"  ] found."};
        // Blanks are not trimmed, so a text with a trailing blank is unknown even though "gas"
        // alone is known.
        QTest::newRow("species text with blank") << "speciesType_toEnum" << 0 << "gas " << "10"
            << QList<QString>{">> Unknown species type string [  \"gas \"  ] found."};
        QTest::newRow("eqk 4") << "eqkType_toString" << 4 << QString() << "eqkLog10_polynom"
            << QList<QString>{">> Unknown equation type [  4  ] found.", "   set to [ eqkLog10_polynom ]."};
        QTest::newRow("eqk text") << "eqkType_toEnum" << 0 << "polynom" << "0"
            << QList<QString>{">> Unknown equation type string [  \"polynom\"  ] found.",
                              "   Set to [ eqkLog10_polynom ]."};
        // This line does not carry the offending value, unlike those of the other converters, so
        // the log alone does not tell which number came in.
        QTest::newRow("concn 3") << "unitConcn_toString" << 3 << QString() << "molal"
            << QList<QString>{">> unknown concentration unit type found.", "   set to [ molal ]."};
        QTest::newRow("concn molar") << "unitConcn_toEnum" << 0 << "molar" << "0"
            << QList<QString>{">> unknown concentration unit type string [  \"molar\"  ] found.",
                              "   set to [ molal ]."};
        // The gas units fall back to fugacity, value 1, where the other converters with a valid
        // fallback choose value 0.
        QTest::newRow("gas unit 2") << "unitConcnGas_toString" << 2 << QString() << "fugacity"
            << QList<QString>{">> Incomplete, toString: gas concentration unit set to [  2  ] found.",
                              "   set to [ fugacity ]."};
        QTest::newRow("gas unit text") << "unitConcnGas_toEnum" << 0 << "ATM" << "1"
            << QList<QString>{">> Incomplete, toEnum: gas concentration unit set to [  \"ATM\"  ] found.",
                              "   set to [ fugacity ]."};
        QTest::newRow("H unit 2") << "unitH_toString" << 2 << QString() << "H"
            << QList<QString>{">> Found, toString: unknown [H+] type [  2  ] found.", "   Set to [ H ]."};
        // The leading blank makes this unknown, and the fallback is H, not the pH that the text
        // resembles. A stray blank thus changes the scale on which a number is read.
        QTest::newRow("H unit text") << "unitH_toEnum" << 0 << " pH" << "0"
            << QList<QString>{">> Found, toEnum: unknown [H+] type [  \" pH\"  ] found.", "   Set to [ H ]."};
    }

    void enumTexts()
    {
        QFETCH(QString, kind);
        QFETCH(int, value);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QFETCH(QList<QString>, log);

        // Set up right before the conversion, after the row has been fetched, so that it holds
        // just the lines of this one call.
        LogCapture capture;
        QCOMPARE(convert(kind, value, text), expected);
        // Compared as a whole list: a missing, extra or reordered line fails, and so does a change
        // of a single letter or blank.
        QCOMPARE(capture.lines, log);
    }

    void vocabulary()
    {
        QCOMPARE(glob.version_simulator(), QString("1.0.3"));
        QCOMPARE(glob.version_database(), QString("vdb.1.0.3"));
        QCOMPARE(glob.default_format_jsdb(), QString("jsdb.260801"));
        QCOMPARE(glob.tag_compilation(), 1784593476);
        QCOMPARE(glob.path_proj_src(), QString("NA"));
        QCOMPARE(glob.path_user_home(), QDir::homePath());
        QCOMPARE(glob.tokenExpr(), QString("\\s+|\\n|\\r|\\t"));
        // The expression holds backslashes followed by letters, not real control characters: 3 for
        // the blanks, three pairs and three bars make 3 + 6 + 3 = 12. With real line breaks and
        // tabs it would be 9 long.
        QCOMPARE(glob.tokenExpr().size(), 12);
        // Just the scheme and the file name are pinned, so the host can change without touching
        // this test.
        QVERIFY(glob.url_tovueq_postNews().startsWith("https://"));
        QVERIFY(glob.url_tovueq_postNews().endsWith("/tovueq-news.json"));
        QVERIFY(glob.url_tovueq_postUpdate().startsWith("https://"));
        QVERIFY(glob.url_tovueq_postUpdate().endsWith("/tovueq-update.json"));
        QCOMPARE(glob.default_cMolar(), 1e-4);
        QCOMPARE(glob.default_cmolal(), 1e-4);
        QCOMPARE(glob.default_fugacity(), 1e-4);
        const QList<QString> labels = {"EQ36 1996: data0.cmp - data0.com.V8.R6",
                                       "EQ36 1996: data0.geo - data0.geo.R2",
                                       "EQ36 1996: data0.sup - data0.sup.V8.R6",
                                       "EQ36 1996: data0.ymp - data0.ymp.R5"};
        // Four labels, although the enum has seven database types, so a position in this list does
        // not cover every type.
        QCOMPARE(glob.dbtypes_list(), labels);
        // Asked twice on the same object: a list that was filled anew on each call without being
        // cleared would now hold eight labels.
        QCOMPARE(glob.dbtypes_list(), labels);
    }

    void osProductType_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("code");
        QTest::newRow("macos") << "macos" << 0;
        QTest::newRow("ios") << "ios" << 1;
        QTest::newRow("windows") << "windows" << 2;
        QTest::newRow("debian") << "debian" << 3;
        QTest::newRow("ubuntu") << "ubuntu" << 4;
        // Code 5 is shared by the name "unknown" and by any name that the table does not know,
        // such as "fedora" below.
        QTest::newRow("unknown") << "unknown" << 5;
        QTest::newRow("other") << "fedora" << 5;
        // The match is exact in case, so "IOS" does not get the code 1 of "ios".
        QTest::newRow("case counts") << "IOS" << 5;
    }

    void osProductType()
    {
        QFETCH(QString, product);
        QFETCH(int, code);
        QCOMPARE(glob.osProductType_code(product), code);
    }

    void formatTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<QString>>("log");
        QTest::newRow("current") << "jsdb.260801" << 260801 << QList<QString>();
        // The number is the part between the first and the second dot; what follows is ignored.
        QTest::newRow("three parts") << "jsdb.240101.7" << 240101 << QList<QString>();
        // The text before the dot may be empty, as it is not checked.
        QTest::newRow("leading dot") << ".250505" << 250505 << QList<QString>();
        // With a dot present but no usable number behind it, the result is 0 and nothing is
        // logged. Callers have to treat 0 as a failed parse.
        QTest::newRow("not a number") << "jsdb.abc" << 0 << QList<QString>();
        QTest::newRow("empty second part") << "jsdb." << 0 << QList<QString>();
        // 3000000000 is above the 32-bit limit of 2147483647, so the conversion fails and gives 0
        // instead of a wrapped number.
        QTest::newRow("beyond 32 bits") << "jsdb.3000000000" << 0 << QList<QString>();
        // Without any dot the parser assumes 240101 and logs it, the one case here that does. This
        // is also the format code of a fresh sim_data.
        QTest::newRow("no dot") << "jsdb260801" << 240101
            << QList<QString>{"GL: ##### problem parsing jsdb format string  \"jsdb260801\"",
                              "    assuming 240101 foramt"};
    }

    void formatTag()
    {
        QFETCH(QString, tag);
        QFETCH(int, code);
        QFETCH(QList<QString>, log);
        LogCapture capture;
        QCOMPARE(glob.parse_format_jsdb(tag), code);
        QCOMPARE(capture.lines, log);
    }

    void lastProjectFolder()
    {
        // Expects no stored folder, so the settings have to be empty when this slot starts and the
        // read must come before the first write.
        QCOMPARE(glob.settings_read_jsdbPath(), QString());

        QTemporaryDir dir;
        // The folder "sub" is never created: the path is split as text, so storing it must not
        // depend on the folder being there.
        glob.settings_write_jsdbPath(dir.filePath("sub/project.jsdb"));
        QCOMPARE(glob.settings_read_jsdbPath(), QDir(dir.path()).absoluteFilePath("sub"));
        // Reads the key directly, which pins the place where the folder is stored. Renaming the
        // key would make users lose their remembered folder.
        QSettings settings;
        QCOMPARE(settings.value("jsdbPath/prevDir").toString(), dir.path() + "/sub");

        // A relative path resolves against the working folder.
        glob.settings_write_jsdbPath("rel/file.jsdb");
        // The folder is stored as an absolute path, so it still points to the same place after the
        // working folder changes.
        QCOMPARE(glob.settings_read_jsdbPath(), QDir::current().absoluteFilePath("rel"));
    }
};

// The class needs no widgets. The moc output has to follow, since the class is declared in this
// source file.
TOVU_TEST_CORE_MAIN(TestGlobal)
#include "test_global.moc"
