/*
 * Runs the built zorvi executable as a child process and checks what a user would see: the exit
 * code, standard output, standard error, and the database, world and picture files left
 * afterwards. A test usually prepares a temporary database with SQL, sometimes a JSON world for
 * the simulated driver beside it, and passes both paths as options, so a run finds its input and
 * leaves its results on disk. State moves from one run to the next through those files or the
 * Secret Service, since each run is a new process. A function ending in _data fills the rows for
 * the test of the same name, which Qt Test then calls once per row; column names and types must
 * match the QFETCH lines there. A failed check returns from the test at once, so outside state has
 * to be restored before the checks that follow it.
 */
#include "Core/PrintableText.h"
#include "Platform/SecretServiceCredentialStore.h"
#include "support/QrReader.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

// The zorvi command as a user runs it in a terminal.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // What one finished run left behind. Tests that need a changed environment, input on standard
    // input or a run still in progress drive a QProcess themselves and do not use it.
    struct Result
    {
        // -1 when the process did not end normally, so a crash cannot pass for one of the expected
        // codes 0, 1 or 2.
        int exitCode;
        // Raw bytes, not decoded: tests search them for escape characters and check that they are
        // valid UTF-8.
        QByteArray out;
        // Kept apart from out, because many tests want one stream empty while the other holds
        // exactly one line.
        QByteArray err;
    };

    // Runs zorvi to its end and collects both streams. The child inherits the test's own
    // environment, which is how a variable set with qputenv reaches it. Call it only for commands
    // that end by themselves and need nothing on standard input.
    static Result zorvi(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(ZORVI_BINARY), arguments);
        // Standard input is at its end from the start, so a command that reads it gets nothing and
        // cannot wait for a terminal.
        process.closeWriteChannel();
        // A wait that ends without a finished process, whether zorvi hung for 20 seconds or never
        // started, stops the whole test program. The QVERIFY macros return without a value, so
        // they cannot be used in a function that returns a Result.
        if (!process.waitForFinished(20000))
            qFatal("zorvi did not finish");
        // QProcess gives a meaningful exit code only after a normal exit, so the status is asked
        // first. Both streams were buffered during the wait and are complete here.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // Identifies a file by its content and its modification time together. Rewriting the same
    // bytes would leave the hash alone but move the time, so equal fingerprints mean that the file
    // was not written again between the two calls, within the clock's resolution.
    static QByteArray fingerprint(const QString &path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The digest is 32 raw bytes with the time appended as text, down to the millisecond; the
        // result is meant for comparing, not for printing.
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) +
               QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
    }

private slots:
    // Each driver operation runs in the small host built beside zorvi; a zorvi copied somewhere
    // alone hosts its driver itself, and scans all the same.
    void aZorviCopiedAloneHostsItsDriverItself()
    {
        // Two folders, so that the executable's folder holds nothing but the copy: the database
        // goes to the other one.
        QTemporaryDir alone;
        QTemporaryDir data;
        const QString copy = alone.filePath(QStringLiteral("zorvi"));
        // QFile::copy also copies the permissions, so the copy can be executed without a further
        // step.
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_BINARY), copy));
        QProcess process;
        // The driver is given as the plugin's own path and not by the name sim, since nothing but
        // the executable was copied. The memory keychain keeps the desktop's Secret Service out of
        // the run.
        process.start(copy,
                      QStringList{QStringLiteral("scan"), QStringLiteral("--json"),
                                  QStringLiteral("--data-dir"), data.path(), QStringLiteral("--keychain"),
                                  QStringLiteral("memory"), QStringLiteral("--driver"),
                                  QStringLiteral(ZORVI_SIM_DRIVER), QStringLiteral("--world"),
                                  QStringLiteral(ZORVI_FIXTURES "/two-networks-world.json")});
        QVERIFY(process.waitForFinished(20000));
        // Standard error is compared before the exit code, so a failing run reports its message
        // and not just a number.
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QJsonDocument::fromJson(process.readAllStandardOutput()).array().size(), 2);
    }

    // The window and the pictures are in a plugin beside zorvi, which a command does not load: a
    // zorvi copied alone says so in one line, leaving no file, where it needs the plugin.
    void aZorviCopiedAloneSaysItsWindowPluginIsMissing_data()
    {
        // The columns are the start of the command line, the expected exit code and how the one
        // line on standard error must begin.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        // No arguments at all ask for the window, and failing to show it ends with 2, unlike the 1
        // of a picture that cannot be written.
        QTest::newRow("the window") << QStringList{} << 2
                                    << QByteArray("zorvi: The window cannot be shown: ");
        // The list stops at --png on purpose: its value is a path in a temporary folder that does
        // not exist yet, so the test appends it.
        QTest::newRow("a picture") << QStringList{QStringLiteral("share"),
                                                  QStringLiteral("AA:BB:CC:00:00:02"),
                                                  QStringLiteral("--png")}
                                   << 1 << QByteArray("zorvi: cannot write ");
    }

    void aZorviCopiedAloneSaysItsWindowPluginIsMissing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        // The copy and the picture share this folder, and it is removed with everything in it when
        // the test returns.
        QTemporaryDir alone;
        const QString copy = alone.filePath(QStringLiteral("zorvi"));
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_BINARY), copy));
        TestDatabase database;
        // The share command needs a known network before it gets as far as drawing. An open one
        // will do, as its code needs no pass phrase.
        database.exec(QStringLiteral("insert into known_list(mac,ssid,security,password) values "
                                     "('AA:BB:CC:00:00:02','Cafe','OPEN','');"));
        // The path is worked out for both rows, so the last check of the test also holds for the
        // window row, which never mentions it.
        const QString png = alone.filePath(QStringLiteral("code.png"));
        // Completes the picture row: --png, the last argument so far, gets its value here, before
        // the common options are added.
        if (arguments.contains(QStringLiteral("--png")))
            arguments << png;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Qt's offscreen platform needs no display server, so a machine without one does not
        // produce a different message for the window row.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(copy,
                      arguments + QStringList{QStringLiteral("--data-dir"), database.directory(),
                                              QStringLiteral("--keychain"), QStringLiteral("memory"),
                                              QStringLiteral("--driver"), QStringLiteral(ZORVI_SIM_DRIVER)});
        QVERIFY(process.waitForFinished(20000));
        // Reading empties QProcess's buffer, so the text is kept for the three conditions and the
        // failure message below.
        const QByteArray said = process.readAllStandardError();
        QCOMPARE(process.exitCode(), exitCode);
        // The beginning tells which action failed, the library's name tells what is absent, and a
        // single newline means that nothing else was reported.
        QVERIFY2(said.startsWith(err) && said.contains("libzorvi-window.so") && said.count('\n') == 1,
                 said.constData());
        // A failed picture must not leave an empty or partial file at the path the user gave.
        QVERIFY(!QFileInfo::exists(png));
    }

    // The first run meets a folder that does not exist, creates the database there and prints its
    // settings. The second must print the same and leave the file alone, so merely reading the
    // settings does not count as a reason to write.
    void settingsSeedTheFileOnceAndPrintTheSeed()
    {
        QTemporaryDir home;
        // Neither new nor new/data exists, so zorvi has to create more than one level of folders.
        const QString data = home.filePath(QStringLiteral("new/data"));
        const Result first =
            zorvi({QStringLiteral("settings"), QStringLiteral("--json"), QStringLiteral("--data-dir"), data,
                   QStringLiteral("--keychain"), QStringLiteral("memory")});
        QCOMPARE(first.exitCode, 0);
        QCOMPARE(first.err, QByteArray());
        const QJsonObject settings = QJsonDocument::fromJson(first.out).object();
        // One key for each setting; the text form below is held to the same eleven.
        QCOMPARE(settings.size(), 11);
        QCOMPARE(settings.value(QStringLiteral("auto_scan_flg")).toInt(), 1);
        QCOMPARE(settings.value(QStringLiteral("auto_scan_repeat_time")).toDouble(), 30.0);
        QCOMPARE(settings.value(QStringLiteral("auto_connect_signal")).toDouble(), 30.0);
        QCOMPARE(settings.value(QStringLiteral("display_ad_hoc")).toInt(), 0);

        const QString file = data + QStringLiteral("/zorvi2010.sqlite");
        // Taken after the first run has ended, when nothing else is writing to the file.
        const QByteArray before = fingerprint(file);
        // Modification times are compared to the millisecond. Without a pause, a rewrite by a very
        // quick second run could land on the same time and go unseen.
        QTest::qWait(20);
        const Result second =
            zorvi({QStringLiteral("settings"), QStringLiteral("--json"), QStringLiteral("--data-dir"), data,
                   QStringLiteral("--keychain"), QStringLiteral("memory")});
        // The output is compared byte for byte, so the order of the keys must not change between
        // runs either.
        QCOMPARE(second.out, first.out);
        QCOMPARE(fingerprint(file), before);
    }

    // The text form prints a line with name and value for each setting. The first, fourth and last
    // lines are checked by position, which ties the output to the order of the columns.
    void settingsAsTextFollowTheColumnOrder()
    {
        TestDatabase database;
        // 23.47 has no exact binary form, so it shows whether the number is printed as it was set
        // or with the digits of its nearest double.
        database.exec(QStringLiteral("update setup_tab set auto_scan_repeat_time=23.47"));
        const Result result =
            zorvi({QStringLiteral("settings"), QStringLiteral("--data-dir"), database.directory(),
                   QStringLiteral("--keychain"), QStringLiteral("memory")});
        QCOMPARE(result.exitCode, 0);
        const QList<QByteArray> lines = result.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 11);
        // The padding between name and value is squeezed to one blank, so the column widths may
        // change without breaking the test.
        QCOMPARE(lines[0].simplified(), QByteArray("auto_scan_flg 1"));
        QCOMPARE(lines[3].simplified(), QByteArray("auto_scan_repeat_time 23.47"));
        QCOMPARE(lines[10].simplified(), QByteArray("save_password_flg 1"));
    }

    // Stores one secured network, one with an awkward name and one ignored network, then lists
    // them in both formats. The JSON must carry the name unchanged, the table must make it
    // printable, and neither may show the stored pass phrase.
    void listsShowNameMacAndSecurityButNeverAPassphrase()
    {
        TestDatabase database;
        // The second name holds tags, a printf placeholder and a real escape character with a
        // clear-screen sequence. It would come out altered if a layer took it for markup or a
        // format string, or sent it to the terminal raw.
        database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password) "
                           "values('AA:BB:CC:00:00:01','Home','WPA2','hunter22');"
                           "insert into known_list(mac,ssid,security,password) "
                           "values('AA:BB:CC:00:00:02','<b>%s</b>\x1b[2J','OPEN','');"
                           "insert into ignore_list "
                           "values('AA:BB:CC:00:00:03','Neighbour','WEP',NULL,'2026-01-01 00:00:00');"));
        // Options follow the command's own words here, so each call puts its words first and
        // appends this list.
        const QStringList common{QStringLiteral("--data-dir"), database.directory(),
                                 QStringLiteral("--keychain"), QStringLiteral("memory")};

        const Result known = zorvi(QStringList{QStringLiteral("known"), QStringLiteral("--json")} + common);
        QCOMPARE(known.exitCode, 0);
        const QJsonArray entries = QJsonDocument::fromJson(known.out).array();
        QCOMPARE(entries.size(), 2);
        // Whole objects are compared, so an additional key, such as one holding the password,
        // would fail the test too.
        QCOMPARE(entries[0].toObject(),
                 QJsonObject({{"ssid", "Home"}, {"mac", "AA:BB:CC:00:00:01"}, {"security", "WPA2"}}));
        // Parsing undoes JSON's escaping, so this compares the name itself, with its real escape
        // character.
        QCOMPARE(entries[1].toObject().value(QStringLiteral("ssid")).toString(),
                 QStringLiteral("<b>%s</b>\x1b[2J"));

        const Result table = zorvi(QStringList{QStringLiteral("known")} + common);
        QCOMPARE(table.exitCode, 0);
        // The doubled backslash stands for one in the output: the escape character appears as the
        // four characters \x1b, and the rest of the name is untouched.
        QVERIFY(table.out.contains("<b>%s</b>\\x1b[2J"));
        QVERIFY(!table.out.contains('\x1b'));
        // Both formats and both streams are searched, because a message on standard error could
        // reveal the pass phrase as well as the list could.
        for (const Result &result : {known, table})
            QVERIFY(!result.out.contains("hunter22") && !result.err.contains("hunter22"));

        // An ignored network is listed with the same three keys as a known one; the stored date
        // and password column are not part of the output.
        const Result ignored =
            zorvi(QStringList{QStringLiteral("ignored"), QStringLiteral("--json")} + common);
        QCOMPARE(QJsonDocument::fromJson(ignored.out).array(),
                 QJsonArray({QJsonObject(
                     {{"ssid", "Neighbour"}, {"mac", "AA:BB:CC:00:00:03"}, {"security", "WEP"}})}));
    }

    // Scans a world of two networks as JSON and as a table, joins one of them and scans again.
    // This covers the order of the list, the keys passed on from the driver and the marks known
    // and connected.
    void scanListsTheWorldInDisplayOrder()
    {
        TestDatabase database;
        // Marks Home as known. The address is stored in capitals while the scan prints it in small
        // letters, so the known mark below also depends on matching without regard to case.
        database.exec(QStringLiteral("insert into known_list(mac,ssid,security,password) "
                                     "values('AA:00:00:00:00:02','Home','WPA2','')"));
        // A copy: the join below leaves the association's state beside the world.
        const QString world = database.directory() + QStringLiteral("/world.json");
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_FIXTURES "/two-networks-world.json"), world));
        const QStringList common{QStringLiteral("--data-dir"), database.directory(),
                                 QStringLiteral("--keychain"), QStringLiteral("memory"),
                                 QStringLiteral("--driver"),   QStringLiteral("sim"),
                                 QStringLiteral("--world"),    world};

        const Result json = zorvi(QStringList{QStringLiteral("scan"), QStringLiteral("--json")} + common);
        QCOMPARE(json.exitCode, 0);
        const QJsonArray records = QJsonDocument::fromJson(json.out).array();
        QCOMPARE(records.size(), 2);
        // Home comes first at -70 dBm although Cafe has -60, so the display order is not by signal
        // strength. It also stays first after Cafe is joined below.
        const QJsonObject home = records[0].toObject();
        // The driver's keys (RSN_IE among them), the list's, and its marks.
        QCOMPARE(home.keys(), QStringList({"AP_MODE", "BSSID", "CHANNEL", "NOISE", "OPEN_NETWORK", "RSN_IE",
                                           "RSSI", "SSID", "SSID_STR", "connected", "known",
                                           "network_type_flg", "security", "security_name"}));
        QCOMPARE(home.value(QStringLiteral("network_type_flg")), QJsonValue(0));
        QCOMPARE(home.value(QStringLiteral("OPEN_NETWORK")).toString(), QStringLiteral("WPA2"));
        QCOMPARE(home.value(QStringLiteral("security")).toString(), QStringLiteral("WPA2"));
        QCOMPARE(home.value(QStringLiteral("known")), QJsonValue(true));
        QCOMPARE(home.value(QStringLiteral("connected")), QJsonValue(false));
        // An empty object has to stay an empty object; its presence goes with the security WPA2
        // here, while Cafe is OPEN.
        QCOMPARE(home.value(QStringLiteral("RSN_IE")), QJsonValue(QJsonObject()));
        QCOMPARE(home.value(QStringLiteral("RSSI")), QJsonValue(-70));
        // The driver's SSID is its own, not the name the list shows.
        const QJsonObject cafe = records[1].toObject();
        QCOMPARE(cafe.value(QStringLiteral("SSID")).toString(), QStringLiteral("Cafe"));
        // The name that the list shows still carries its escape character in JSON; only the table
        // replaces it.
        QCOMPARE(cafe.value(QStringLiteral("SSID_STR")).toString(), QStringLiteral("Cafe\x1b[2J"));
        QCOMPARE(cafe.value(QStringLiteral("known")), QJsonValue(false));
        QCOMPARE(cafe.value(QStringLiteral("security")).toString(), QStringLiteral("OPEN"));

        const Result table = zorvi(QStringList{QStringLiteral("scan")} + common);
        QCOMPARE(table.exitCode, 0);
        const QList<QByteArray> lines = table.out.trimmed().split('\n');
        // A heading and one line for each network, which is why the networks start at index 1.
        QCOMPARE(lines.size(), 3);
        // After squeezing, the columns read name, MAC address, channel, security, signal and
        // marks. A network with no mark shows a dash, as Cafe does on the next line.
        QCOMPARE(lines[1].simplified(), QByteArray("Home aa:00:00:00:00:02 36 WPA2 -70 dBm known"));
        QCOMPARE(lines[2].simplified(), QByteArray("Cafe\\x1b[2J aa:00:00:00:00:01 6 OPEN -60 dBm -"));
        for (const Result &result : {json, table})
            QVERIFY(!result.out.contains("never-printed") && !result.err.contains("never-printed"));

        // The network the device is on, by its MAC address as the driver tells it.
        QCOMPARE(zorvi(QStringList{QStringLiteral("join"), QStringLiteral("Cafe\x1b[2J")} + common).exitCode,
                 0);
        // A new process does this scan, so the connected mark comes from what the join left on
        // disk and not from memory.
        const QJsonArray joined =
            QJsonDocument::fromJson(
                zorvi(QStringList{QStringLiteral("scan"), QStringLiteral("--json")} + common).out)
                .array();
        QCOMPARE(joined[0].toObject().value(QStringLiteral("connected")), QJsonValue(false));
        QCOMPARE(joined[1].toObject().value(QStringLiteral("connected")), QJsonValue(true));
        // Joining also made Cafe a known network, hence both marks. The heading is at index 0, so
        // index 2 is the second network.
        QCOMPARE(zorvi(QStringList{QStringLiteral("scan")} + common).out.split('\n')[2].simplified(),
                 QByteArray("Cafe\\x1b[2J aa:00:00:00:00:01 6 OPEN -60 dBm connected, known"));
    }

    // Keys a driver adds pass through however deep its texts are, and a lone surrogate has no
    // UTF-8 form: strict readers get U+FFFD there.
    void scanAsJsonIsStrictUtf8InEveryDriverKey()
    {
        // The world is written here and not taken from the fixtures, because it needs broken text
        // both in a known key and deep inside a key that a driver might add.
        TestDatabase database;
        const QString world = database.directory() + QStringLiteral("/world.json");
        QFile file(world);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"networks": [{"SSID_STR": "A\ud800B", "BSSID": "aa:00:00:00:00:01", "AP_MODE": 2,
                                     "VENDOR": {"names": ["x\udc00", 7]}}]})");
        // Closing flushes the buffered text, so zorvi finds the complete file.
        file.close();
        const Result result =
            zorvi({QStringLiteral("scan"), QStringLiteral("--json"), QStringLiteral("--data-dir"),
                   database.directory(), QStringLiteral("--keychain"), QStringLiteral("memory"),
                   QStringLiteral("--driver"), QStringLiteral("sim"), QStringLiteral("--world"), world});
        QCOMPARE(result.exitCode, 0);
        QStringDecoder strict(QStringDecoder::Utf8);
        // The decoder converts only when its result is turned into a QString, so this line must
        // stay ahead of the question whether there was an error.
        const QString text = strict(result.out);
        QVERIFY(!strict.hasError());
        const QJsonObject network = QJsonDocument::fromJson(text.toUtf8()).array()[0].toObject();
        // Only the lone half is replaced: A, U+FFFD, B. The letters around it survive.
        QCOMPARE(network.value(QStringLiteral("SSID_STR")).toString(), QStringLiteral("A\uFFFDB"));
        // The replacement reaches the nested text, and the 7 beside it remains a number.
        QCOMPARE(network.value(QStringLiteral("VENDOR")).toObject(),
                 QJsonObject({{"names", QJsonArray({QStringLiteral("x\uFFFD"), 7})}}));
    }

    // A world file that is not JSON makes the scan fail. Standard output stays empty even with
    // --json, so a program reading it does not get half a document.
    void scanOfAnUnreadableWorldSaysWhyInOneLineAndFails()
    {
        TestDatabase database;
        const QFile world(QStringLiteral(ZORVI_FIXTURES "/not-json-world.json"));
        const Result result = zorvi(
            {QStringLiteral("scan"), QStringLiteral("--json"), QStringLiteral("--data-dir"),
             database.directory(), QStringLiteral("--keychain"), QStringLiteral("memory"),
             QStringLiteral("--driver"), QStringLiteral("sim"), QStringLiteral("--world"), world.fileName()});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.err.count('\n'), 1);
        // Two parts of the message are checked: who failed at what, and why. The words between
        // them, such as the path, are left open.
        QVERIFY2(result.err.contains("gave no list: the world file") &&
                     result.err.contains("is not a JSON object"),
                 result.err);
    }

    void channelsCountEachChannelAndNameItsStrongest_data()
    {
        // Only the list of networks is given; the test wraps it in the object that a world file
        // needs.
        QTest::addColumn<QByteArray>("networks"); // the world's list
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("out"); // the whole of standard output, blanks simplified a line
        // Eight networks chosen for their edge cases. Channel 6 has three, two of them tied at
        // -41. Channel 5 occurs in two bands, told apart by the FREQUENCY of Six. On channel 11
        // the ignored network would be the strongest at -20, and the other one has no name.
        const QByteArray crowded = R"([
            {"BSSID": "aa:00:00:00:00:01", "SSID_STR": "Far", "RSSI": -80, "CHANNEL": 6, "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:02", "SSID_STR": "Linden Flat", "RSSI": -41, "CHANNEL": 6, "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:03", "SSID_STR": "Tie", "RSSI": -41, "CHANNEL": 6, "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:04", "SSID_STR": "Wide", "RSSI": -60, "CHANNEL": 44, "CHANNEL_WIDTH": 80,
             "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:05", "SSID_STR": "Six", "RSSI": -70, "CHANNEL": 5, "FREQUENCY": 5975,
             "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:06", "SSID_STR": "Five", "RSSI": -75, "CHANNEL": 5, "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:07", "SSID_STR": "Ignored", "RSSI": -20, "CHANNEL": 11, "AP_MODE": 2},
            {"BSSID": "aa:00:00:00:00:08", "RSSI": -50, "CHANNEL": 11, "AP_MODE": 2}
        ])";
        // Channels sort as numbers, so 11 follows 6. Linden Flat is named for channel 6 because it
        // comes before Tie in the world. Channel 11 counts one network at -50, which shows that
        // the ignored one is dropped before counting.
        QTest::newRow("table: by band, then channel; a tie keeps the first; the ignored one left out")
            << crowded << QStringList()
            << QByteArray("BAND CHANNEL NETWORKS STRONGEST SIGNAL\n"
                          "2.4 GHz 5 1 Five -75 dBm\n"
                          "2.4 GHz 6 3 Linden Flat -41 dBm\n"
                          "2.4 GHz 11 1 [hidden] -50 dBm\n"
                          "5 GHz 44 1 Wide -60 dBm\n"
                          "6 GHz 5 1 Six -70 dBm\n");
        // The same channels in the same order, with a comma after each line but the last and the
        // brackets on lines of their own. The objects contain no blanks except inside texts, so
        // squeezing the blanks changes nothing here.
        QTest::newRow("JSON, one channel a line")
            << crowded << QStringList{QStringLiteral("--json")}
            << QByteArray("[\n"
                          R"({"band":"2.4 GHz","channel":5,"networks":1,)"
                          R"("strongest":{"ssid":"Five","mac":"aa:00:00:00:00:06","rssi":-75}},)"
                          "\n"
                          R"({"band":"2.4 GHz","channel":6,"networks":3,)"
                          R"("strongest":{"ssid":"Linden Flat","mac":"aa:00:00:00:00:02","rssi":-41}},)"
                          "\n"
                          R"({"band":"2.4 GHz","channel":11,"networks":1,)"
                          R"("strongest":{"ssid":"[hidden]","mac":"aa:00:00:00:00:08","rssi":-50}},)"
                          "\n"
                          R"({"band":"5 GHz","channel":44,"networks":1,)"
                          R"("strongest":{"ssid":"Wide","mac":"aa:00:00:00:00:04","rssi":-60}},)"
                          "\n"
                          R"({"band":"6 GHz","channel":5,"networks":1,)"
                          R"("strongest":{"ssid":"Six","mac":"aa:00:00:00:00:05","rssi":-70}})"
                          "\n]\n");
        // moc misreads \u inside a raw string: these are plain ones.
        const QByteArray hostile = "[{\"BSSID\": \"aa:00:00:00:00:01\", \"SSID_STR\": \"Cafe\\u001b[2J\\n\", "
                                   "\"RSSI\": -60, \"CHANNEL\": 1}]";
        // In the file the name is Cafe, an escape character, [2J and a newline. The table prints
        // the two control characters as \x1b and \x0a, so the row stays on one line.
        QTest::newRow("table: a name from the air cannot steer the terminal")
            << hostile << QStringList()
            << QByteArray("BAND CHANNEL NETWORKS STRONGEST SIGNAL\n"
                          "2.4 GHz 1 1 Cafe\\x1b[2J\\x0a -60 dBm\n");
        QTest::newRow("JSON: the name as it is")
            << hostile << QStringList{QStringLiteral("--json")}
            << QByteArray(
                   "[\n{\"band\":\"2.4 GHz\",\"channel\":1,\"networks\":1,\"strongest\":"
                   "{\"ssid\":\"Cafe\\u001b[2J\\n\",\"mac\":\"aa:00:00:00:00:01\",\"rssi\":-60}}\n]\n");
        // The table says in words that it is empty, without a heading, and the command still
        // succeeds.
        QTest::newRow("table: nothing in range is said")
            << QByteArray("[]") << QStringList() << QByteArray("No networks in range.\n");
        // A program reading JSON gets a valid empty array and no sentence.
        QTest::newRow("JSON: nothing in range is an empty list")
            << QByteArray("[]") << QStringList{QStringLiteral("--json")} << QByteArray("[\n]\n");
        // Being ignored differs from not being there: the text tells the user that one network is
        // in range but left out.
        QTest::newRow("table: only ignored ones in range is said")
            << QByteArray(R"([{"BSSID": "aa:00:00:00:00:07", "SSID_STR": "Ignored", "CHANNEL": 1}])")
            << QStringList()
            << QByteArray(
                   "No networks to list: the one in range is ignored or hidden by the display settings.\n");
    }

    // Writes the row's networks into a world file, with one address on the ignore list, and
    // compares the complete output of the channels command.
    void channelsCountEachChannelAndNameItsStrongest()
    {
        QFETCH(QByteArray, networks);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, out);
        TestDatabase database;
        // The stored address is in capitals and the worlds give it in small letters, so leaving
        // that network out depends on matching without regard to case. Worlds without this address
        // are not affected.
        database.exec(
            QStringLiteral("insert into ignore_list "
                           "values('AA:00:00:00:00:07','Ignored','OPEN',NULL,'2026-01-01 00:00:00')"));
        const QString world = database.directory() + QStringLiteral("/world.json");
        QFile file(world);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // For an empty list this writes an object whose networks key holds [].
        file.write("{\"networks\": " + networks + '}');
        file.close();
        // The row's options come last, after all the common ones, so --json is also accepted far
        // from the command's name.
        const Result result = zorvi(QStringList{QStringLiteral("channels"), QStringLiteral("--data-dir"),
                                                database.directory(), QStringLiteral("--keychain"),
                                                QStringLiteral("memory"), QStringLiteral("--driver"),
                                                QStringLiteral("sim"), QStringLiteral("--world"), world} +
                                    options);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QByteArray());
        // Blanks are squeezed line by line, because doing it on the whole output would swallow the
        // newlines too. The output ends in a newline, so the split gives an empty last item, and
        // joining puts that newline back.
        QByteArrayList lines = result.out.split('\n');
        for (QByteArray &line : lines)
            line = line.simplified();
        QCOMPARE(lines.join('\n'), out);
    }

    void autojoinPrintsItsAlertsAndExitsByTheOutcome_data()
    {
        // The pass phrase stored for Home, the keychain option, the complete lines on standard
        // output and the exit code.
        QTest::addColumn<QString>("storedPassphrase");
        QTest::addColumn<QString>("keychain");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<int>("exitCode");
        // Joining automatically prints one line when it settles on a network and one with the
        // outcome. The code is 0 because the internet answers.
        QTest::newRow("known secured network joins")
            << "home-secret-42"
            << "memory"
            << QStringList{"Home \u2014 joining automatically\u2026",
                           "Wi-Fi Connection: You are connected and online."}
            << 0;
        // The pass phrase moves into the Secret Service on the window's thread, and is read
        // back there for the join: the keychain's jobs must not run on the driver's thread.
        QTest::newRow("known secured network joins, Secret Service")
            << "home-secret-42"
            << "system"
            << QStringList{"Home \u2014 joining automatically\u2026",
                           "Wi-Fi Connection: You are connected and online."}
            << 0;
        // Home refuses the stored pass phrase and leaves no line of its own in the output. Cafe is
        // joined next, but the code is still 1: it tells whether the device is online, not whether
        // some network was joined.
        QTest::newRow("wrong pass phrase goes on to the open network")
            << "wrong-secret-17"
            << "memory"
            << QStringList{"Cafe \u2014 joining automatically\u2026",
                           "Wi-Fi Connection: Connected to the network, but the internet can't be reached."}
            << 1;
    }

    void autojoinPrintsItsAlertsAndExitsByTheOutcome()
    {
        QFETCH(QString, storedPassphrase);
        QFETCH(QString, keychain);
        QFETCH(QStringList, printed);
        QFETCH(int, exitCode);
        // A machine without a Secret Service skips that row. Setting ZORVI_TEST_SECRET_SERVICE to
        // required turns the skip into a failure, so an environment that is meant to have one
        // cannot pass without it.
        if (keychain == u"system" && !SecretServiceCredentialStore::isAvailable()) {
            if (qEnvironmentVariable("ZORVI_TEST_SECRET_SERVICE") == u"required")
                QFAIL("no Secret Service on the session bus");
            QSKIP("no Secret Service on the session bus");
        }
        TestDatabase database;
        // Automatic joining has to be switched on first. The pass phrase starts in the database
        // column, from where zorvi takes it over into the chosen keychain.
        database.exec(QStringLiteral("update setup_tab set auto_connect_flg=1;"
                                     "insert into known_list(mac,ssid,security,password) "
                                     "values('AA:00:00:00:00:02','Home','WPA2','%1')")
                          .arg(storedPassphrase));
        const QString world = database.directory() + QStringLiteral("/world.json");
        // A private copy, since a join writes its state beside the world file and the fixture must
        // stay as it is for other tests.
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_FIXTURES "/autojoin-world.json"), world));

        const Result result =
            zorvi({QStringLiteral("autojoin"), QStringLiteral("--data-dir"), database.directory(),
                   QStringLiteral("--keychain"), keychain, QStringLiteral("--driver"), QStringLiteral("sim"),
                   QStringLiteral("--world"), world});
        // The entry was written to the desktop's real keyring. It is removed before the checks,
        // because a failing check would return and leave it there.
        if (keychain == u"system")
            SecretServiceCredentialStore().remove(QStringLiteral("AA:00:00:00:00:02"));
        QCOMPARE(result.exitCode, exitCode);
        // The whole output is compared line by line, so an additional alert would fail as well.
        QCOMPARE(QString::fromUtf8(result.out).trimmed().split(u'\n'), printed);
        // Both pass phrases are searched for in each row, on both streams, whichever of them was
        // stored.
        for (const QByteArray &secret : {QByteArray("home-secret-42"), QByteArray("wrong-secret-17")})
            QVERIFY(!result.out.contains(secret) && !result.err.contains(secret));
    }

    // Joins automatically with the default keychain while no session bus can be reached. The join
    // must still work, with one warning, and the pass phrase must not be lost from the database.
    void withoutASecretServicePassPhrasesStayInMemoryWithOneWarning()
    {
        TestDatabase database;
        database.exec(QStringLiteral("update setup_tab set auto_connect_flg=1;"
                                     "insert into known_list(mac,ssid,security,password) "
                                     "values('AA:00:00:00:00:02','Home','WPA2','home-secret-42')"));
        const QString world = database.directory() + QStringLiteral("/world.json");
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_FIXTURES "/autojoin-world.json"), world));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // An address that leads to no socket makes the connection fail even on a desktop that has
        // a Secret Service, so this test needs no skip.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/bus"));
        process.setProcessEnvironment(environment);
        // No --keychain here, unlike in other tests: the default choice is what has to cope with
        // the absent service.
        process.start(QStringLiteral(ZORVI_BINARY),
                      {QStringLiteral("autojoin"), QStringLiteral("--data-dir"), database.directory(),
                       QStringLiteral("--driver"), QStringLiteral("sim"), QStringLiteral("--world"), world});
        QVERIFY(process.waitForFinished(20000));
        // The warning does not make the command fail: the pass phrase was still at hand for the
        // join.
        QCOMPARE(process.exitCode(), 0);
        const QByteArray errors = process.readAllStandardError();
        // One warning for the whole run, although the pass phrase is both taken over and read back
        // for the join.
        QCOMPARE(errors.count('\n'), 1);
        QVERIFY(errors.contains("No Secret Service"));
        // Nothing persistent took it, so the old column keeps it.
        QCOMPARE(database.rows(QStringLiteral("select password from known_list"))[0][0].toString(),
                 QStringLiteral("home-secret-42"));
    }

    // Ignoring a network stores it as the scan knows it: the address in capitals, with the name
    // and security filled in from the network in range.
    void ignoreWritesTheMacAsTheListShowsItOnce()
    {
        TestDatabase database;
        const QString world = database.directory() + QStringLiteral("/world.json");
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_FIXTURES "/two-networks-world.json"), world));
        const QStringList common{QStringLiteral("--data-dir"), database.directory(),
                                 QStringLiteral("--keychain"), QStringLiteral("memory"),
                                 QStringLiteral("--driver"),   QStringLiteral("sim"),
                                 QStringLiteral("--world"),    world};

        // The second run has nothing left to do and still succeeds; the single row found below
        // shows that it added no duplicate.
        for (int time = 0; time < 2; ++time)
            QCOMPARE(
                zorvi(QStringList{QStringLiteral("ignore"), QStringLiteral("aa:00:00:00:00:02")} + common)
                    .exitCode,
                0);
        const auto ignored =
            database.rows(QStringLiteral("select mac, ssid, security, password from ignore_list"));
        QCOMPARE(ignored.size(), 1);
        // Only the address was typed, and in small letters. The name and the security come from
        // the scan.
        QCOMPARE(ignored[0].mid(0, 3), QVariantList({"AA:00:00:00:00:02", "Home", "WPA2"}));
        // The password column must be NULL, which is not the same as an empty text.
        QVERIFY(ignored[0][3].isNull());

        // An address that no network in range has cannot be looked up, so the command fails and
        // stores nothing.
        const Result outOfRange =
            zorvi(QStringList{QStringLiteral("ignore"), QStringLiteral("aa:99:99:99:99:99")} + common);
        QCOMPARE(outOfRange.exitCode, 1);
        QCOMPARE(outOfRange.err.count('\n'), 1);
        // The message repeats the address as it was typed, so the user can compare it with the
        // list.
        QVERIFY(outOfRange.err.contains("aa:99:99:99:99:99"));
        QCOMPARE(database.rows(QStringLiteral("select mac from ignore_list")).size(), 1);
    }

    void settingsSetWritesWhatTheSetupTabWould_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // A QVariant, because its type matters as well as its value: a whole number stands for an
        // integer column and a double for a real one.
        QTest::addColumn<QVariant>("stored"); // null: refused, nothing written
        QTest::newRow("switch on") << "display_ad_hoc"
                                   << "1" << QVariant(1);
        // The value is kept at 37.6 and not rounded to a whole step.
        QTest::newRow("slider, as typed") << "auto_scan_repeat_time"
                                          << "37.6" << QVariant(37.6);
        // 1 is typed without a decimal point but is expected as 1.0: the setting decides the type
        // and not the spelling.
        QTest::newRow("slider at its minimum") << "auto_connect_signal"
                                               << "1" << QVariant(1.0);
        QTest::newRow("choice") << "action_after_connection"
                                << "3" << QVariant(3);
        // A switch takes 0 or 1; another whole number is refused and not read as on.
        QTest::newRow("switch at 2") << "display_ad_hoc"
                                     << "2" << QVariant();
        QTest::newRow("choice beyond its list") << "auto_connect_sound"
                                                << "5" << QVariant();
        // 1.5 lies between two choices that could be valid, and is refused rather than cut down to
        // 1.
        QTest::newRow("choice, not whole") << "auto_connect_sound"
                                           << "1.5" << QVariant();
        QTest::newRow("slider below its range") << "auto_scan_repeat_time"
                                                << "0.5" << QVariant();
        // QString's conversion to double accepts the text nan, and comparing NaN with a limit is
        // always false, so a check of the form below minimum or above maximum would let it
        // through.
        QTest::newRow("not a number") << "auto_scan_repeat_time"
                                      << "nan" << QVariant();
        QTest::newRow("text") << "save_password_flg"
                              << "yes" << QVariant();
        // A column name cannot be bound as an SQL parameter, so the name has to be one of the
        // known settings before it gets into a statement.
        QTest::newRow("no such setting") << "auto_scan_flg; drop table setup_tab"
                                         << "1" << QVariant();
    }

    // Sets one value through the command and reads the table back. An accepted value must reach
    // each row with the right storage type; a refused one must leave the table as it was.
    void settingsSetWritesWhatTheSetupTabWould()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QVariant, stored);
        TestDatabase database;
        // Doubles the table's single row, so that an update reaching only the first row would be
        // noticed.
        database.exec(QStringLiteral("insert into setup_tab select * from setup_tab"));
        const auto before = database.rows(QStringLiteral("select * from setup_tab"));
        const Result result = zorvi({QStringLiteral("settings"), QStringLiteral("set"), name, value,
                                     QStringLiteral("--data-dir"), database.directory(),
                                     QStringLiteral("--keychain"), QStringLiteral("memory")});
        // Refused rows end here. Their names therefore never reach the query below, which places
        // the name straight into its text.
        if (stored.isNull()) {
            QCOMPARE(result.exitCode, 1);
            QCOMPARE(result.err.count('\n'), 1);
            QCOMPARE(database.rows(QStringLiteral("select * from setup_tab")), before);
            return;
        }
        QCOMPARE(result.exitCode, 0);
        // Every row changes, and the value keeps the type the column is bound with.
        const QList<QVariantList> rows =
            database.rows(QStringLiteral("select %1, typeof(%1) from setup_tab").arg(name));
        QCOMPARE(rows.size(), 2);
        for (const QVariantList &row : rows) {
            // QVariant compares numbers by value, so 1 and 1.0 would count as equal; the type is
            // therefore checked separately with SQLite's typeof.
            QCOMPARE(row[0], stored);
            QCOMPARE(row[1].toString(), stored.typeId() == QMetaType::Double ? QStringLiteral("real")
                                                                             : QStringLiteral("integer"));
        }
    }

    // Prints two known networks, one with wide characters in its name, and measures where the MAC
    // column begins on each line in terminal columns instead of characters.
    void listsLineUpWideCharactersAsATerminalShowsThem()
    {
        TestDatabase database;
        database.exec(QStringLiteral("insert into known_list(mac,ssid,security,password) "
                                     "values('AA:00:00:00:00:02','東京 ☕','WPA2',''),"
                                     "('AA:00:00:00:00:03','Home','OPEN','')"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so the names are written as UTF-8 whatever
        // the machine's own locale is.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVI_BINARY),
                      {QStringLiteral("known"), QStringLiteral("--data-dir"), database.directory(),
                       QStringLiteral("--keychain"), QStringLiteral("memory")});
        QVERIFY(process.waitForFinished(20000));
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        // The MAC column starts at one terminal column on every line: 東, 京 and ☕ take two each.
        QList<int> macColumns;
        // The text before the heading MAC, or before an address beginning with AA:, is measured
        // with the program's own width function, so the padding is included.
        for (const QString &line : lines)
            macColumns << PrintableText::terminalWidth(
                line.left(line.indexOf(QRegularExpression(QStringLiteral("(MAC|AA:)")))));
        QCOMPARE(macColumns, QList<int>(3, macColumns.first()));
        // The widest name takes 2 + 2 + 1 + 2 = 7 columns, and two blanks follow it. Home, with 4
        // columns, gets five blanks to reach the same place.
        QCOMPARE(macColumns.first(), 9);
    }

    // Deleting by address must remove each row that matches without regard to case, duplicates
    // included, and leave the other networks alone.
    void listDeletesTakeAnyCaseAndDeleteEveryStoredText()
    {
        TestDatabase database;
        // One address is stored three times, twice in small letters and once in mixed case.
        // Comparing with the typed text exactly would delete none of them.
        database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security,password) values('aa:00:00:00:00:02','Home','WPA2',''),"
            "('aa:00:00:00:00:02','Home','WPA2',''),('Aa:00:00:00:00:02','Home','WPA2',''),"
            "('AA:00:00:00:00:03','Cafe','OPEN','');"
            "insert into ignore_list(mac,ssid,security,ignore_date) "
            "values('aa:00:00:00:00:04','Far','WEP','')"));
        const QStringList common{QStringLiteral("--data-dir"), database.directory(),
                                 QStringLiteral("--keychain"), QStringLiteral("memory")};
        QCOMPARE(zorvi(QStringList{QStringLiteral("known"), QStringLiteral("delete"),
                                   QStringLiteral("AA:00:00:00:00:02")} +
                       common)
                     .exitCode,
                 0);
        // Only Cafe is left, so a single command removed all three rows of Home.
        QCOMPARE(database.rows(QStringLiteral("select mac from known_list")),
                 QList<QVariantList>{QVariantList{QStringLiteral("AA:00:00:00:00:03")}});
        // The ignore list follows the same rule: it holds the address in small letters while
        // capitals are typed.
        QCOMPARE(zorvi(QStringList{QStringLiteral("ignored"), QStringLiteral("delete"),
                                   QStringLiteral("AA:00:00:00:00:04")} +
                       common)
                     .exitCode,
                 0);
        QVERIFY(database.rows(QStringLiteral("select mac from ignore_list")).isEmpty());
    }

    void commandsForgiveAndSayWhatStoppedThem_data()
    {
        // Each row is a small story: a world, SQL to prepare the database, perhaps a join
        // beforehand, the command, and then what it prints and leaves in the database.
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<QString>("setup");       // SQL run on the fresh file first
        QTest::addColumn<QString>("joinedFirst"); // an open network joined before the command
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out"); // in standard output; empty: nothing printed
        QTest::addColumn<QByteArray>("err"); // the one line on standard error; empty: none
        QTest::addColumn<QString>("query");  // rows afterwards, when not empty
        QTest::addColumn<QList<QVariantList>>("rows");

        // Two networks that both lead to the internet: Home, which wants a pass phrase, and Cafe,
        // which is open. Rows that need another situation bring their own world.
        const QByteArray air = R"({"networks": [
            {"SSID_STR": "Home", "BSSID": "aa:00:00:00:00:02", "RSSI": -55, "AP_MODE": 2, "RSN_IE": {},
             "sim": {"passphrase": "home-secret-42", "internet": "wifi"}},
            {"SSID_STR": "Cafe", "BSSID": "aa:00:00:00:00:03", "RSSI": -60, "AP_MODE": 2,
             "sim": {"internet": "wifi"}}]})";
        // %1 takes the stored pass phrase: the right one, a wrong one, or an empty text where it
        // does not matter. The closing semicolon lets the statement be appended to another.
        const QString knownHome = QStringLiteral("insert into known_list(mac,ssid,security,password) "
                                                 "values('AA:00:00:00:00:02','Home','WPA2','%1');");
        // Ends in a semicolon for the same reason; the last row puts the two together.
        const QString autoJoinOn = QStringLiteral("update setup_tab set auto_connect_flg=1;");
        const QString known = QStringLiteral("select mac from known_list");
        const QString ignored = QStringLiteral("select mac from ignore_list");
        const QStringList forgetHome{QStringLiteral("forget"), QStringLiteral("aa:00:00:00:00:02")};
        using Rows = QList<QVariantList>;

        // The scan prints addresses in small letters while the row is stored in capitals, so
        // pasting from the list has to work. An empty result means that the row is gone.
        QTest::newRow("forget, typed as scan prints it")
            << air << knownHome.arg(QString()) << QString() << forgetHome << 0 << QByteArray() << QByteArray()
            << known << Rows{};
        // The same address is stored in both cases and both rows must go, while Cafe stays.
        QTest::newRow("forget, every stored case of it")
            << air
            << QStringLiteral(
                   "insert into known_list(mac,ssid,security) values('aa:00:00:00:00:02','Home',"
                   "'WPA2'),('AA:00:00:00:00:02','Home','WPA2'),('AA:00:00:00:00:03','Cafe','OPEN')")
            << QString() << forgetHome << 0 << QByteArray() << QByteArray() << known
            << Rows{{QStringLiteral("AA:00:00:00:00:03")}};
        // A mistyped address is an error with code 1, and the known network is still there
        // afterwards.
        QTest::newRow("forget, nothing of that MAC")
            << air << knownHome.arg(QString()) << QString()
            << QStringList{QStringLiteral("forget"), QStringLiteral("aa:00:00:00:00:99")} << 1 << QByteArray()
            << QByteArray("zorvi: No known network has the MAC address aa:00:00:00:00:99") << known
            << Rows{{QStringLiteral("AA:00:00:00:00:02")}};
        QTest::newRow("known delete, lower case stored, upper typed")
            << air
            << QStringLiteral(
                   "insert into known_list(mac,ssid,security) values('aa:00:00:00:00:02','Home','WPA2')")
            << QString()
            << QStringList{QStringLiteral("known"), QStringLiteral("delete"),
                           QStringLiteral("AA:00:00:00:00:02")}
            << 0 << QByteArray() << QByteArray() << known << Rows{};
        QTest::newRow("ignored delete, other case")
            << air
            << QStringLiteral("insert into ignore_list(mac,ssid,security,ignore_date) "
                              "values('AA:00:00:00:00:03','Cafe','OPEN','')")
            << QString()
            << QStringList{QStringLiteral("ignored"), QStringLiteral("delete"),
                           QStringLiteral("aa:00:00:00:00:03")}
            << 0 << QByteArray() << QByteArray() << ignored << Rows{};
        // Deleting what is not there fails and says so, where one might otherwise take silence for
        // success.
        QTest::newRow("ignored delete, nothing of that MAC")
            << air << QString() << QString()
            << QStringList{QStringLiteral("ignored"), QStringLiteral("delete"),
                           QStringLiteral("aa:00:00:00:00:03")}
            << 1 << QByteArray() << QByteArray("nothing was deleted") << ignored << Rows{};
        // The address is stored in capitals whatever mix of cases was typed.
        QTest::newRow("ignore, typed in mixed case")
            << air << QString() << QString()
            << QStringList{QStringLiteral("ignore"), QStringLiteral("Aa:00:00:00:00:03")} << 0 << QByteArray()
            << QByteArray() << ignored << Rows{{QStringLiteral("AA:00:00:00:00:03")}};
        QTest::newRow("ignore, nothing of that MAC in range")
            << air << QString() << QString()
            << QStringList{QStringLiteral("ignore"), QStringLiteral("aa:00:00:00:00:99")} << 1 << QByteArray()
            << QByteArray("zorvi: No network with the MAC address aa:00:00:00:00:99 is in range") << ignored
            << Rows{};
        // No pass phrase is given on the command line or on standard input; the one saved for Home
        // is used, and the right one leads online.
        QTest::newRow("join of a known network takes its saved pass phrase")
            << air << knownHome.arg(QStringLiteral("home-secret-42")) << QString()
            << QStringList{QStringLiteral("join"), QStringLiteral("Home")} << 0
            << QByteArray("You are connected and online.") << QByteArray() << QString() << Rows{};
        // 23.47 is read back from the database as the same double, without having been rounded on
        // the way.
        QTest::newRow("settings set keeps the decimal as typed")
            << air << QString() << QString()
            << QStringList{QStringLiteral("settings"), QStringLiteral("set"),
                           QStringLiteral("auto_scan_repeat_time"), QStringLiteral("23.47")}
            << 0 << QByteArray() << QByteArray()
            << QStringLiteral("select auto_scan_repeat_time from setup_tab") << Rows{{23.47}};
        // An empty list is an answer and not a failure: the sentence goes to standard output and
        // the code is 0.
        QTest::newRow("known, empty")
            << air << QString() << QString() << QStringList{QStringLiteral("known")} << 0
            << QByteArray("No known networks.\n") << QByteArray() << QString() << Rows{};
        QTest::newRow("ignored, empty")
            << air << QString() << QString() << QStringList{QStringLiteral("ignored")} << 0
            << QByteArray("No ignored networks.\n") << QByteArray() << QString() << Rows{};
        // With --json the same emptiness is a valid empty array, which keeps scripts from having
        // to parse a sentence.
        QTest::newRow("known as JSON, empty")
            << air << QString() << QString() << QStringList{QStringLiteral("known"), QStringLiteral("--json")}
            << 0 << QByteArray("[\n]\n") << QByteArray() << QString() << Rows{};
        QTest::newRow("scan, nothing in range")
            << QByteArray(R"({"networks": []})") << QString() << QString()
            << QStringList{QStringLiteral("scan")} << 0 << QByteArray("No networks in range.\n")
            << QByteArray() << QString() << Rows{};
        // One network is left out by a display setting and the other by the ignore list, and the 2
        // in the message counts both.
        QTest::newRow("scan, every network left out")
            << air
            << QStringLiteral("update setup_tab set display_secure_network=0;"
                              "insert into ignore_list(mac,ssid,security,ignore_date) "
                              "values('AA:00:00:00:00:03','Cafe','OPEN','')")
            << QString() << QStringList{QStringLiteral("scan")} << 0
            << QByteArray(
                   "No networks to list: the 2 in range are ignored or hidden by the display settings.\n")
            << QByteArray() << QString() << Rows{};
        // With a single network the message says the one in range instead of giving a number.
        QTest::newRow("scan, the one network left out")
            << QByteArray(
                   R"({"networks": [{"SSID_STR": "Cafe", "BSSID": "aa:00:00:00:00:03", "AP_MODE": 2}]})")
            << QStringLiteral("update setup_tab set display_open_network=0") << QString()
            << QStringList{QStringLiteral("scan")} << 0
            << QByteArray(
                   "No networks to list: the one in range is ignored or hidden by the display settings.\n")
            << QByteArray() << QString() << Rows{};
        // A driver that delivers no list is a failure, unlike a driver that delivers an empty one,
        // which ends with 0 above.
        QTest::newRow("scan, the driver gives no list")
            << QByteArray(R"({"scan": "no-list"})") << QString() << QString()
            << QStringList{QStringLiteral("scan"), QStringLiteral("--json")} << 1 << QByteArray()
            << QByteArray("gave no list of networks") << QString() << Rows{};
        // The setup does not touch auto_connect_flg, so the fresh database's own value applies,
        // which is off. The saved pass phrase would have been enough to join Home.
        QTest::newRow("autojoin while it is off")
            << air << knownHome.arg(QStringLiteral("home-secret-42")) << QString()
            << QStringList{QStringLiteral("autojoin")} << 1 << QByteArray()
            << QByteArray("zorvi: No network joined: automatic joining is off") << QString() << Rows{};
        // Cafe is joined first, and it leads to the internet. There is nothing left to do, so this
        // is a success reported on standard output.
        QTest::newRow("autojoin when already online")
            << air << autoJoinOn << QStringLiteral("Cafe") << QStringList{QStringLiteral("autojoin")} << 0
            << QByteArray("No network joined: the internet already answers.\n") << QByteArray() << QString()
            << Rows{};
        // Here the device stays offline, so the reason goes to standard error and the code is 1.
        QTest::newRow("autojoin with nothing in range")
            << QByteArray(R"({"networks": []})") << autoJoinOn << QString()
            << QStringList{QStringLiteral("autojoin")} << 1 << QByteArray()
            << QByteArray("No network joined: no network is in range.") << QString() << Rows{};
        // Two networks are in range but neither qualifies: Far is open with a signal of only -90
        // dBm, and Locked is secured without being a known network.
        QTest::newRow("autojoin with no network to join")
            << QByteArray(R"({"networks": [
                   {"SSID_STR": "Far", "BSSID": "aa:00:00:00:00:09", "RSSI": -90, "AP_MODE": 2},
                   {"SSID_STR": "Locked", "BSSID": "aa:00:00:00:00:0a", "RSSI": -40, "AP_MODE": 2, "RSN_IE": {}}]})")
            << autoJoinOn << QString() << QStringList{QStringLiteral("autojoin")} << 1 << QByteArray()
            << QByteArray("no network in range is one to join automatically") << QString() << Rows{};
        // Home qualifies and is tried, but the saved pass phrase is wrong. The message differs
        // from that of the row before, where no join was attempted.
        QTest::newRow("autojoin refused by every network")
            << QByteArray(R"({"networks": [
                   {"SSID_STR": "Home", "BSSID": "aa:00:00:00:00:02", "RSSI": -55, "AP_MODE": 2, "RSN_IE": {},
                    "sim": {"passphrase": "home-secret-42"}}]})")
            << autoJoinOn + knownHome.arg(QStringLiteral("wrong-secret-17")) << QString()
            << QStringList{QStringLiteral("autojoin")} << 1 << QByteArray()
            << QByteArray("every network in range to join automatically refused the join") << QString()
            << Rows{};
    }

    // Prepares the row's database and world, runs the command and checks code, streams and stored
    // rows in that order.
    void commandsForgiveAndSayWhatStoppedThem()
    {
        QFETCH(QByteArray, world);
        QFETCH(QString, setup);
        QFETCH(QString, joinedFirst);
        QFETCH(QStringList, command);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QString, query);
        QFETCH(QList<QVariantList>, rows);
        TestDatabase database;
        if (!setup.isEmpty())
            database.exec(setup);
        QFile worldFile(database.directory() + QStringLiteral("/world.json"));
        // The number of bytes written is checked too, because a shortened world would make the
        // command fail for a reason the row does not mean.
        QVERIFY(worldFile.open(QIODevice::WriteOnly) && worldFile.write(world) == world.size());
        worldFile.close();
        const QStringList common{QStringLiteral("--data-dir"), database.directory(),
                                 QStringLiteral("--keychain"), QStringLiteral("memory"),
                                 QStringLiteral("--driver"),   QStringLiteral("sim"),
                                 QStringLiteral("--world"),    worldFile.fileName()};
        // This join runs as a process of its own. The later command learns of it from the state
        // that the simulated driver leaves beside the world file.
        if (!joinedFirst.isEmpty())
            QCOMPARE(zorvi(QStringList{QStringLiteral("join"), joinedFirst} + common).exitCode, 0);

        const Result result = zorvi(command + common);
        QCOMPARE(result.exitCode, exitCode);
        // An empty column is a demand and not a gap: nothing at all may be printed. Otherwise the
        // expected text only has to occur somewhere in the output.
        if (out.isEmpty())
            QCOMPARE(result.out, QByteArray());
        else
            QVERIFY2(result.out.contains(out), result.out.constData());
        if (err.isEmpty()) {
            QCOMPARE(result.err, QByteArray());
        } else {
            // However much went wrong, the user gets exactly one line.
            QCOMPARE(result.err.count('\n'), 1);
            QVERIFY2(result.err.contains(err), result.err.constData());
        }
        // Rows about messages alone leave the query empty. For the others an empty list of rows
        // means that the table must be empty.
        if (!query.isEmpty())
            QCOMPARE(database.rows(query), rows);
    }

    void theLogKeepsToWhatWentWrongUnlessAsked_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("rules"); // QT_LOGGING_RULES; empty: unset
        QTest::addColumn<bool>("steps");
        // Without an option or a rule, a scan that works writes nothing to standard error.
        QTest::newRow("by default") << QStringList() << QString() << false;
        QTest::newRow("--verbose") << QStringList{QStringLiteral("--verbose")} << QString() << true;
        // Qt's own rule for the logging category has the same effect as the option.
        QTest::newRow("the category's rule") << QStringList() << "zorvi.trace.debug=true" << true;
        // Qt normally lets QT_LOGGING_RULES win over rules set by the program, so --verbose has to
        // do more than set a filter rule in order to get its way.
        QTest::newRow("--verbose over a rule against it")
            << QStringList{QStringLiteral("--verbose")} << "zorvi.trace.debug=false" << true;
    }

    // Runs a successful scan under the row's option and rule, and checks whether its steps are
    // logged.
    void theLogKeepsToWhatWentWrongUnlessAsked()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, rules);
        QFETCH(bool, steps);
        TestDatabase database;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A rule set in the developer's shell would otherwise be inherited and decide the result.
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (!rules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ZORVI_BINARY),
                      QStringList{QStringLiteral("scan"), QStringLiteral("--data-dir"), database.directory(),
                                  QStringLiteral("--keychain"), QStringLiteral("memory"),
                                  QStringLiteral("--driver"), QStringLiteral("sim"),
                                  QStringLiteral("--world"),
                                  QStringLiteral(ZORVI_FIXTURES "/two-networks-world.json")} +
                          options);
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        const QString log = QString::fromUtf8(process.readAllStandardError());
        // The quiet rows end here: the log has to be completely empty.
        if (!steps) {
            QCOMPARE(log, QString());
            return;
        }
        // A line for each network listed, the name from the air made safe to print.
        QCOMPARE(log.count(u'\n'), 2);
        QVERIFY2(log.contains(QStringLiteral("SSID_STR = \"Home\"")), qPrintable(log));
        // Cafe's name carries an escape character, and the log may not pass it to the terminal
        // raw.
        QVERIFY(!log.contains(u'\x1b'));
    }

    // The window's start-up scan, ads and usage counts: nothing of theirs is a failure.
    void theWindowStartsQuietly()
    {
        // Two databases, because both windows run at the same time and must not share a file or
        // wait for each other's lock.
        TestDatabase quietData;
        TestDatabase verboseData;
        // Starts a window and returns without waiting for it. A QProcess can be neither copied nor
        // moved, hence the pointer. Its destructor ends a process that is still running, so a
        // failed check leaves no window behind.
        const auto window = [](const TestDatabase &database, const QStringList &options) {
            auto process = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("QT_LOGGING_RULES"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process->setProcessEnvironment(environment);
            // No world file is given; the simulated driver still offers a network named Linden
            // Flat, which is awaited below.
            process->start(QStringLiteral(ZORVI_BINARY),
                           QStringList{QStringLiteral("--data-dir"), database.directory(),
                                       QStringLiteral("--keychain"), QStringLiteral("memory"),
                                       QStringLiteral("--driver"), QStringLiteral("sim")} +
                               options);
            return process;
        };
        const auto quiet = window(quietData, {});
        const auto verbose = window(verboseData, {QStringLiteral("--verbose")});
        // Each read empties the process's buffer and the text arrives in pieces, so the pieces are
        // collected here.
        QByteArray verboseLog;
        // The expression is evaluated again and again while events are processed, and each time it
        // adds what has arrived. The name of a network in the log means that the start-up scan is
        // done.
        QTRY_VERIFY_WITH_TIMEOUT((verboseLog += verbose->readAllStandardError()).contains("Linden Flat"),
                                 15000);
        // As long again as the verbose one took to scan, and its ads and page view with it.
        QTest::qWait(1000);
        for (QProcess *process : {quiet.get(), verbose.get()}) {
            // The window would run on by itself, so it is asked to end. Its exit code is not
            // checked, since ending on a signal is what was asked for.
            process->terminate();
            QVERIFY(process->waitForFinished(10000));
        }
        // Fetches what was logged after the network's name appeared, up to the end of the process.
        verboseLog += verbose->readAllStandardError();
        // The verbose twin did the same work, so silence here means that nothing counted as a
        // failure and not that nothing happened.
        QCOMPARE(quiet->readAllStandardError(), QByteArray());
        // Shows that the wait was long enough for the page view to be attempted, which gives the
        // silence of the other window its meaning.
        QVERIFY2(verboseLog.contains("Page view not reported"), verboseLog.constData());
    }

    // Follows one pass phrase from standard input to where it is kept: it joins the network,
    // appears in no output and no database byte, and serves later joins through the Secret
    // Service.
    void joinRunsTheManualPathAndKeepsThePassPhraseOutOfEverything()
    {
        TestDatabase database;
        const QString world = database.directory() + QStringLiteral("/world.json");
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_FIXTURES "/autojoin-world.json"), world));
        // The first three entries are the command, the name and --passphrase-stdin. The calls
        // below use mid(3) to keep just the common options. Without --keychain, the default one is
        // in use.
        const QStringList arguments{
            QStringLiteral("join"),       QStringLiteral("Home"),    QStringLiteral("--passphrase-stdin"),
            QStringLiteral("--data-dir"), database.directory(),      QStringLiteral("--driver"),
            QStringLiteral("sim"),        QStringLiteral("--world"), world};
        // The order matters: the right pass phrase comes first, and the wrong one afterwards must
        // not replace what was saved.
        for (const auto &[passphrase, exitCode] :
             {std::pair{"home-secret-42", 0}, std::pair{"wrong-secret-17", 1}}) {
            // The helper above closes standard input without writing to it, so the process is
            // driven by hand here.
            QProcess process;
            process.start(QStringLiteral(ZORVI_BINARY), arguments);
            // The pass phrase is sent as a line, and standard input is closed after it.
            process.write(QByteArray(passphrase) + '\n');
            process.closeWriteChannel();
            QVERIFY(process.waitForFinished(20000));
            QCOMPARE(process.exitCode(), exitCode);
            // The two outcomes are looked for in both streams together, and so is the pass phrase.
            const QByteArray out = process.readAllStandardOutput() + process.readAllStandardError();
            QVERIFY(out.contains(exitCode == 0 ? "You are connected and online."
                                               : "The password was not accepted."));
            QVERIFY(!out.contains(passphrase));
        }
        // One row after two joins: the network is known, and its password column is empty.
        QCOMPARE(database.rows(QStringLiteral("select mac, password from known_list")),
                 QList<QVariantList>{QVariantList({"AA:00:00:00:00:02", ""})});
        // The raw file is searched as well, because SQLite can leave deleted content in unused
        // parts of a file where no query would find it.
        QVERIFY(!database.fileBytes().contains("home-secret-42"));
        // Kept by the Secret Service under the MAC, where the next start finds it.
        if (SecretServiceCredentialStore::isAvailable()) {
            SecretServiceCredentialStore keyring;
            // Still the right pass phrase, although a join with a wrong one came after it.
            QCOMPARE(keyring.read(QStringLiteral("AA:00:00:00:00:02")), QStringLiteral("home-secret-42"));
            // An automatic join reads it back from the driver's thread.
            database.exec(QStringLiteral("update setup_tab set auto_connect_flg=1"));
            // This process was never given the pass phrase, so getting online shows that it was
            // read from the keyring.
            const Result autojoined = zorvi(QStringList{QStringLiteral("autojoin")} + arguments.mid(3));
            QCOMPARE(autojoined.exitCode, 0);
            QVERIFY(autojoined.out.contains("Home \u2014 joining automatically"));
            QVERIFY(!autojoined.out.contains("home-secret-42") && !autojoined.err.contains("home-secret-42"));
            // A join by name takes the saved pass phrase, but only for the network it was saved for.
            const QStringList byName =
                QStringList{QStringLiteral("join"), QStringLiteral("Home")} + arguments.mid(3);
            QCOMPARE(zorvi(byName).exitCode, 0);
            // The stored security no longer agrees with what the network in range offers, so the
            // saved pass phrase must not be handed over.
            database.exec(QStringLiteral("update known_list set security='WEP'"));
            const Result weaker = zorvi(byName);
            // The join is refused as if nothing had been saved, with a message and not with an
            // attempt.
            QCOMPARE(weaker.exitCode, 1);
            QVERIFY(weaker.err.contains("no pass phrase is saved for it"));
            // Leaves the desktop's real keyring without the test's entry.
            keyring.remove(QStringLiteral("AA:00:00:00:00:02"));
        } else if (qEnvironmentVariable("ZORVI_TEST_SECRET_SERVICE") == u"required") {
            QFAIL("no Secret Service on the session bus");
        }

        // With nothing on standard input and no usable saved pass phrase, the join fails and names
        // the option that would supply one.
        const Result withoutPassphrase =
            zorvi(QStringList{QStringLiteral("join"), QStringLiteral("Home")} + arguments.mid(3));
        QCOMPARE(withoutPassphrase.exitCode, 1);
        QVERIFY(withoutPassphrase.err.contains("--passphrase-stdin"));
    }

    void shareDrawsTheCodeOrSaysWhyNot_data()
    {
        QTest::addColumn<QString>("mac");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("code");   // what the printed code says; empty: none printed
        QTest::addColumn<QByteArray>("err"); // in the one line on standard error; empty: none
        QTest::newRow("secured, in any letter case")
            << "aa:bb:cc:00:00:01" << 0
            << "WIFI:T:WPA;S:Flat\\;3\\, \\\"A\\:B\\\"\\\\;P:hunter\\:22\\;;H:false;;" << QByteArray();
        // The database has the text stale stored for this open network; the code leaves out the P
        // field altogether.
        QTest::newRow("open: no pass phrase in the code")
            << "AA:BB:CC:00:00:02" << 0 << "WIFI:T:nopass;S:Cafe;H:false;;" << QByteArray();
        // A code without the pass phrase would be of no use, so the command fails and names the
        // network and its address.
        QTest::newRow("secured without a saved pass phrase")
            << "AA:BB:CC:00:00:03" << 1 << ""
            << QByteArray("No pass phrase is saved for Work (AA:BB:CC:00:00:03)");
        // A password is stored for this one too, but it is not enough to join, so no code is
        // drawn.
        QTest::newRow("enterprise") << "AA:BB:CC:00:00:04" << 1 << ""
                                    << QByteArray(
                                           "Campus (AA:BB:CC:00:00:04) is not joined by a pass phrase alone");
        QTest::newRow("not known") << "AA:BB:CC:00:00:09" << 1 << ""
                                   << QByteArray("No known network has the MAC address AA:BB:CC:00:00:09");
    }

    // Checks the code first as printed blocks and then as a picture file, decoding both with a QR
    // reader and comparing the text. Rows that expect an error stop after the first run.
    void shareDrawsTheCodeOrSaysWhyNot()
    {
        QFETCH(QString, mac);
        QFETCH(int, exitCode);
        QFETCH(QString, code);
        QFETCH(QByteArray, err);
        TestDatabase database;
        // All four networks are stored for each row; the row picks one by its address.
        database.exec(QStringLiteral(
            "insert into known_list(mac,ssid,security,password) values"
            "('AA:BB:CC:00:00:01','Flat;3, \"A:B\"\\','WPA2','hunter:22;'),"
            "('AA:BB:CC:00:00:02','Cafe','OPEN','stale'),('AA:BB:CC:00:00:03','Work','WPA2',''),"
            "('AA:BB:CC:00:00:04','Campus','WPA2 Enterprise','secret');"));
        const QStringList arguments{QStringLiteral("share"),      mac,
                                    QStringLiteral("--data-dir"), database.directory(),
                                    QStringLiteral("--keychain"), QStringLiteral("memory")};
        const Result printed = zorvi(arguments);
        QCOMPARE(printed.exitCode, exitCode);
        if (!err.isEmpty()) {
            // Nothing may reach standard output, so a redirected file does not end up with half a
            // code.
            QCOMPARE(printed.out, QByteArray());
            QCOMPARE(printed.err.count('\n'), 1);
            QVERIFY2(printed.err.contains(err), printed.err.constData());
            // The enterprise network has the password secret, which the refusal must not repeat.
            QVERIFY(!printed.err.contains("secret"));
            return;
        }
        QCOMPARE(printed.err, QByteArray());
        // Not a terminal: plain blocks, without colours, then the name and pass phrase for typing.
        QVERIFY(!printed.out.contains('\x1b'));
        const QString out = QString::fromUtf8(printed.out);
        // Everything before the line that starts with NAME is the drawing; the reader gets only
        // that part.
        const QString blocks = out.section(QStringLiteral("\nNAME"), 0, 0);
        // The word nopass in the expected code marks the open network, whose pass phrase line
        // holds a dash and a remark instead of a value.
        QVERIFY(out.contains(code.contains(u"nopass") ? QStringLiteral("PASS PHRASE  - (open network)")
                                                      : QStringLiteral("PASS PHRASE  hunter:22;")));
        QVERIFY(!out.contains(u"stale"));
        // The reader is an optional tool. The checks above have already run without it; from here
        // on the code has to be decoded.
        if (!QrReader::isAvailable())
            QSKIP(QrReader::missing());
        QCOMPARE(QrReader::decodedBlocks(blocks), code);

        // The file named is replaced, readable by its owner alone: the code holds the pass phrase.
        const QString png = database.directory() + QStringLiteral("/code.png");
        // The target exists beforehand and others may read it, so the test can tell whether the
        // old permissions are carried over to the new file.
        QFile old(png);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QVERIFY(old.setPermissions(old.permissions() | QFileDevice::ReadOther));
        const Result written = zorvi(arguments + QStringList{QStringLiteral("--png"), png});
        QCOMPARE(written.exitCode, 0);
        QCOMPARE(written.out + written.err, QByteArray());
        // Qt reports the rights of the current user in addition to those of owner, group and
        // others. The user bits are masked out, and what remains must be reading and writing for
        // the owner alone.
        QCOMPARE(QFileInfo(png).permissions() &
                     ~QFileDevice::Permissions(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(QrReader::decoded(png), code);

        // A file that cannot be written is said in one line, and nothing is left half written.
        for (const QString &unwritable : {database.directory(), png + QStringLiteral(".d/code.png")}) {
            // One target is a folder, the other lies in a folder that does not exist. Both fail
            // with a line that names the path and then gives a reason.
            const Result failed = zorvi(arguments + QStringList{QStringLiteral("--png"), unwritable});
            QCOMPARE(failed.exitCode, 1);
            QCOMPARE(failed.err.count('\n'), 1);
            QVERIFY2(failed.err.startsWith("zorvi: cannot write " + QFile::encodeName(unwritable) + ": "),
                     failed.err.constData());
        }
        // The picture written earlier still decodes, so the failed attempts did not touch it.
        QCOMPARE(QrReader::decoded(png), code);
    }

    void statusTellsTheJoinedNetworkAndWhetherTheInternetAnswers_data()
    {
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QByteArray>("passphrase");
        QTest::addColumn<QJsonObject>("status");
        QTest::addColumn<QByteArrayList>("table");
        // Without a network the JSON has null for name and address, and the table shows a dash for
        // each.
        QTest::newRow("nothing joined")
            << QString() << QByteArray()
            << QJsonObject{{"ssid", QJsonValue::Null}, {"mac", QJsonValue::Null}, {"internet", false}}
            << QByteArrayList{"NAME -", "MAC -", "INTERNET no"};
        QTest::newRow("secured network with the internet")
            << "Home" << QByteArray("home-secret-42")
            << QJsonObject{{"ssid", "Home"}, {"mac", "AA:00:00:00:00:02"}, {"internet", true}}
            << QByteArrayList{"NAME Home", "MAC AA:00:00:00:00:02", "INTERNET yes"};
        // Joined and online are separate answers: Cafe is named although the internet does not
        // answer.
        QTest::newRow("open network without it")
            << "Cafe" << QByteArray()
            << QJsonObject{{"ssid", "Cafe"}, {"mac", "AA:00:00:00:00:03"}, {"internet", false}}
            << QByteArrayList{"NAME Cafe", "MAC AA:00:00:00:00:03", "INTERNET no"};
    }

    // Each command is a process of its own: what the driver tells must outlive the join's.
    void statusTellsTheJoinedNetworkAndWhetherTheInternetAnswers()
    {
        QFETCH(QString, joined);
        QFETCH(QByteArray, passphrase);
        QFETCH(QJsonObject, status);
        QFETCH(QByteArrayList, table);
        TestDatabase database;
        const QString world = database.directory() + QStringLiteral("/world.json");
        QVERIFY(QFile::copy(QStringLiteral(ZORVI_FIXTURES "/autojoin-world.json"), world));
        const QStringList common{QStringLiteral("--data-dir"), database.directory(),
                                 QStringLiteral("--keychain"), QStringLiteral("memory"),
                                 QStringLiteral("--driver"),   QStringLiteral("sim"),
                                 QStringLiteral("--world"),    world};
        // For the row without a network this is skipped, and the status is asked of a world that
        // nobody has joined.
        if (!joined.isEmpty()) {
            QProcess join;
            join.start(QStringLiteral(ZORVI_BINARY),
                       QStringList{QStringLiteral("join"), joined, QStringLiteral("--passphrase-stdin")} +
                           common);
            // The open network has no pass phrase, so just an empty line is sent for it.
            join.write(passphrase + '\n');
            join.closeWriteChannel();
            QVERIFY(join.waitForFinished(20000));
        }

        const Result json = zorvi(QStringList{QStringLiteral("status"), QStringLiteral("--json")} + common);
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.err, QByteArray());
        // Comparing the whole object also rules out further keys, such as one with the pass
        // phrase.
        QCOMPARE(QJsonDocument::fromJson(json.out).object(), status);
        const Result text = zorvi(QStringList{QStringLiteral("status")} + common);
        QCOMPARE(text.exitCode, 0);
        QByteArrayList lines;
        // Squeezes the padding on each line and keeps the order, so the table must read name,
        // address, internet.
        for (const QByteArray &line : text.out.trimmed().split('\n'))
            lines << line.simplified();
        QCOMPARE(lines, table);
        // Each text contains the empty one, so the search makes sense only for a row that has a
        // pass phrase.
        if (!passphrase.isEmpty())
            QVERIFY(!json.out.contains(passphrase) && !text.out.contains(passphrase));
    }

    void aDriverThatFailsGivesOneLineAndAFailure_data()
    {
        // The plugin to load, the fault it is told to show, the command, and a part of the message
        // that must appear.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("logged");
        const QString hostile = QStringLiteral(ZORVI_HOSTILE_DRIVER);
        const QStringList scan{QStringLiteral("scan")};
        QTest::newRow("scan, missing plugin") << "/nonexistent/libzorvi-driver-x.so" << QByteArray() << scan
                                              << "Cannot load the wireless driver";
        // The plugin dies from a signal, yet zorvi itself ends normally with code 1 and reports
        // the signal's number and name.
        QTest::newRow("scan, plugin that crashes")
            << hostile << QByteArray("crash-in-scan") << scan << "crashed (signal 11, Segmentation fault)";
        QTest::newRow("channels, plugin that crashes")
            << hostile << QByteArray("crash-in-scan") << QStringList{QStringLiteral("channels")}
            << "crashed (signal 11, Segmentation fault)";
        QTest::newRow("channels as JSON, missing plugin")
            << "/nonexistent/libzorvi-driver-x.so" << QByteArray()
            << QStringList{QStringLiteral("channels"), QStringLiteral("--json")}
            << "Cannot load the wireless driver";
        // The plugin ends its process with status 3. This must not become zorvi's own exit code,
        // nor leave a partial list behind.
        QTest::newRow("scan as JSON, plugin that exits")
            << hostile << QByteArray("exit-in-scan")
            << QStringList{QStringLiteral("scan"), QStringLiteral("--json")} << "exited with status 3";
        QTest::newRow("join, plugin that crashes")
            << hostile << QByteArray("crash-in-scan")
            << QStringList{QStringLiteral("join"), QStringLiteral("Fine")} << "crashed (signal 11";
        // An answer of this size is refused for exceeding a limit of 16 MiB, and the ignore
        // command stops there.
        QTest::newRow("ignore, list of 100 MB")
            << hostile << QByteArray("huge-list")
            << QStringList{QStringLiteral("ignore"), QStringLiteral("aa:bb:cc:00:00:01")} << "over 16 MiB";
        QTest::newRow("status, missing plugin")
            << "/nonexistent/libzorvi-driver-x.so" << QByteArray() << QStringList{QStringLiteral("status")}
            << "Cannot load the wireless driver";
        // No fault is asked for: this plugin cannot say which network is joined even when it
        // behaves, and the status command reports that as a failure.
        QTest::newRow("status, plugin that cannot tell the network")
            << hostile << QByteArray() << QStringList{QStringLiteral("status"), QStringLiteral("--json")}
            << "cannot tell which network the device is joined to";
    }

    // Runs one command with a driver that is absent or misbehaves. Whatever the driver does, the
    // user must get code 1, no output and one line naming the plugin.
    void aDriverThatFailsGivesOneLineAndAFailure()
    {
        QFETCH(QString, driver);
        QFETCH(QByteArray, fault);
        QFETCH(QStringList, command);
        QFETCH(QString, logged);
        TestDatabase database;
        // Set in the test's own environment, from which zorvi and any process it starts inherit
        // it. Rows without a fault set it to an empty text.
        qputenv("ZORVI_HOSTILE_FAULT", fault);
        const Result result =
            zorvi(command + QStringList{QStringLiteral("--data-dir"), database.directory(),
                                        QStringLiteral("--keychain"), QStringLiteral("memory"),
                                        QStringLiteral("--driver"), driver});
        // Removed before the first check, which might return from the test and leave the fault set
        // for the tests that follow.
        qunsetenv("ZORVI_HOSTILE_FAULT");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY2(result.err.contains(logged.toUtf8()), result.err.constData());
        // The line names the plugin by its path, so the user knows which file to look at.
        QVERIFY2(result.err.contains(driver.toUtf8()), result.err.constData());
    }

    void mistakesGiveOneLineAndAFailure_data()
    {
        // Only the command line varies; each row has one mistake in it.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")};
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("extra argument") << QStringList{QStringLiteral("settings"), QStringLiteral("extra")};
        // The setting exists, but without a value there is nothing to store.
        QTest::newRow("settings set without a value") << QStringList{
            QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("display_ad_hoc")};
        QTest::newRow("unknown keychain")
            << QStringList{QStringLiteral("--keychain"), QStringLiteral("paper")};
        // An option that is valid for one command is still a mistake with a command that has no
        // use for it.
        QTest::newRow("picture for a command that draws none")
            << QStringList{QStringLiteral("known"), QStringLiteral("--png"), QStringLiteral("/tmp/x.png")};
        QTest::newRow("picture for the window")
            << QStringList{QStringLiteral("--png"), QStringLiteral("x.png")};
        QTest::newRow("share without a MAC") << QStringList{QStringLiteral("share")};
        // The option is the last word, so there is nothing left to serve as its value.
        QTest::newRow("option without value") << QStringList{QStringLiteral("--data-dir")};
        QTest::newRow("unknown driver")
            << QStringList{QStringLiteral("scan"), QStringLiteral("--driver"), QStringLiteral("wext")};
        QTest::newRow("missing world") << QStringList{QStringLiteral("scan"), QStringLiteral("--world"),
                                                      QStringLiteral("/nonexistent.json")};
    }

    void mistakesGiveOneLineAndAFailure()
    {
        QFETCH(QStringList, arguments);
        const Result result = zorvi(arguments);
        // The exact code is left open, because a wrong command line and a failed command do not
        // share one: other tests here expect 2 and 1.
        QVERIFY(result.exitCode != 0);
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.err.count('\n'), 1);
        QVERIFY(result.err.startsWith("zorvi: "));
    }

    void helpAndVersion()
    {
        const Result help = zorvi({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // A sample of commands and options has to appear; the comparison with the manual page
        // further down goes through the whole list.
        for (const char *word :
             {"settings", "known", "ignored", "--data-dir", "--keychain", "--json", "--version"})
            QVERIFY2(help.out.contains(word), word);
        const Result version = zorvi({QStringLiteral("--version")});
        QCOMPARE(version.exitCode, 0);
        QVERIFY(version.out.startsWith("zorvi "));
    }

    void theLanguageFollowsTheDesktopOrTheOption_data()
    {
        // Each entry of the environment is a pair NAME=value, set after the machine's own locale
        // has been removed.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QStringList known{QStringLiteral("known")};
        QTest::newRow("C locale") << QStringList{QStringLiteral("LANG=C.UTF-8")} << known << 0
                                  << QByteArray("No known networks.\n") << QByteArray();
        QTest::newRow("German desktop") << QStringList{QStringLiteral("LANG=de_DE.UTF-8")} << known << 0
                                        << QByteArray("Keine bekannten Netzwerke.\n") << QByteArray();
        // LANGUAGE is a list in order of preference. There are no French texts, so the second
        // entry, German, is used, and it wins over the English LANG.
        QTest::newRow("LANGUAGE over LANG")
            << QStringList{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LANGUAGE=fr:de")} << known << 0
            << QByteArray("Keine bekannten Netzwerke.\n") << QByteArray();
        QTest::newRow("option over the desktop")
            << QStringList{QStringLiteral("LANG=de_DE.UTF-8")}
            << (known + QStringList{QStringLiteral("--language"), QStringLiteral("en")}) << 0
            << QByteArray("No known networks.\n") << QByteArray();
        // The option is also accepted before the command and with its value after an equals sign.
        QTest::newRow("option with =")
            << QStringList{} << QStringList{QStringLiteral("--language=de"), QStringLiteral("known")} << 0
            << QByteArray("Keine bekannten Netzwerke.\n") << QByteArray();
        // Falls back to English and not to the German of the desktop, says so in one line and
        // carries on: the code is 0 and the list is printed.
        QTest::newRow("unknown language: English and one line")
            << QStringList{QStringLiteral("LANG=de_DE.UTF-8")}
            << (known + QStringList{QStringLiteral("--language"), QStringLiteral("fr")}) << 0
            << QByteArray("No known networks.\n")
            << QByteArray("zorvi: Zorvi has no texts in 'fr' (it speaks de, en); the texts are English.\n");
        // The language has to be known before the rest of the command line is judged, or this
        // message would still be in English.
        QTest::newRow("a mistake in the language asked for")
            << QStringList{}
            << QStringList{QStringLiteral("--language"), QStringLiteral("de"), QStringLiteral("frobnicate")}
            << 2 << QByteArray()
            << QByteArray("zorvi: Unbekannter Befehl 'frobnicate'; siehe 'zorvi --help'.\n");
        QTest::newRow("a failure in the language asked for")
            << QStringList{} << QStringList{QStringLiteral("--language"), QStringLiteral("de"),
                                            QStringLiteral("settings"),   QStringLiteral("set"),
                                            QStringLiteral("nonesuch"),   QStringLiteral("1")}
            << 1 << QByteArray()
            << QByteArray("zorvi: Es gibt keine Einstellung 'nonesuch'; 'zorvi settings' zeigt sie alle.\n");
        // The help is too long to compare in full, so only its translated heading is given here.
        QTest::newRow("German help") << QStringList{}
                                     << QStringList{QStringLiteral("--language"), QStringLiteral("de"),
                                                    QStringLiteral("--help")}
                                     << 0 << QByteArray("Befehle:") << QByteArray();
    }

    // Runs a command in a controlled locale and compares both streams in full, except for the
    // help.
    void theLanguageFollowsTheDesktopOrTheOption()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        TestDatabase database;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // All four variables can influence the language, so a leftover from the machine running
        // the test could override the row's own setting.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            variables.remove(QLatin1String(name));
        // Split at the first equals sign: LANGUAGE=fr:de gives the name LANGUAGE and the value
        // fr:de.
        for (const QString &line : environment)
            variables.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
        QProcess process;
        process.setProcessEnvironment(variables);
        process.start(QStringLiteral(ZORVI_BINARY),
                      arguments + QStringList{QStringLiteral("--data-dir"), database.directory(),
                                              QStringLiteral("--keychain"), QStringLiteral("memory")});
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArray printed = process.readAllStandardOutput();
        // The option names are not translated, so --language must be found in the German help too.
        if (arguments.contains(QStringLiteral("--help")))
            QVERIFY2(printed.contains(out) && printed.contains("--language"), printed.constData());
        else
            QCOMPARE(printed, out);
        QCOMPARE(process.readAllStandardError(), err);
    }

    // Takes the commands and options from the help text and looks for each in the matching section
    // of the manual page. It works in one direction: what the help lists must be in the manual.
    void theManualPageNamesEveryCommandAndOptionOfTheHelp()
    {
        const QString help = QString::fromUtf8(zorvi({QStringLiteral("--help")}).out);
        QFile file(QStringLiteral(ZORVI_MANUAL_PAGE));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Manual pages write a hyphen as \- so that it stays a plain one. Undoing this allows a
        // search for --json as it is typed.
        const QString page =
            QString::fromUtf8(file.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        // Returns the part of the page from a section's heading up to the next heading, so a
        // command mentioned only elsewhere does not count.
        const auto section = [&page](const QString &name) {
            const qsizetype start = page.indexOf(QStringLiteral(".SH ") + name);
            return page.mid(start, page.indexOf(QStringLiteral("\n.SH "), start + 1) - start);
        };
        const QString commands = section(QStringLiteral("COMMANDS"));
        const QString options = section(QStringLiteral("OPTIONS"));

        // The list runs from the heading Commands: to the first blank line. The help must
        // therefore be in English here and must not have blank lines among the commands.
        const QString commandList =
            help.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
        const QStringList commandLines = commandList.split(u'\n', Qt::SkipEmptyParts);
        // If the layout of the help changed and nothing were found, the loop below would check
        // nothing and pass; the minimum prevents that.
        QVERIFY(commandLines.size() >= 8);
        for (const QString &line : commandLines) {
            // The command's own words, as "settings set", without its arguments (NAME, MAC).
            QStringList words;
            for (const QString &word : line.simplified().split(u' ')) {
                // The first word that does not start with a small letter ends the name. From
                // settings set NAME VALUE this keeps settings set. A description in the help must
                // therefore not begin with a small letter.
                if (word.isEmpty() || !word.front().isLower())
                    break;
                words << word;
            }
            const QString name = words.join(u' ');
            // Matches a line that begins with .B or .BI, perhaps a quote, and then the name. The
            // word boundary keeps a name from matching the beginning of a longer word.
            const QRegularExpression entry(QStringLiteral("^\\.BI? \"?") + QRegularExpression::escape(name) +
                                               QStringLiteral("\\b"),
                                           QRegularExpression::MultilineOption);
            QVERIFY2(commands.contains(entry), qPrintable(name));
        }
        const QRegularExpression option(QStringLiteral("--[a-z-]+"));
        int optionCount = 0;
        // Goes through all that follows the heading Options:, so options mentioned inside a
        // description are checked too.
        for (const auto &match : option.globalMatch(help.section(QStringLiteral("Options:\n"), 1))) {
            ++optionCount;
            QVERIFY2(options.contains(match.captured()), qPrintable(match.captured()));
        }
        // Again a minimum, so that an empty match cannot pass for a complete manual.
        QVERIFY(optionCount >= 8);
    }

    void damagedFilesAreMovedAsideKeepingWhatWasReadable_data()
    {
        // The kind of damage, whether the file is moved aside, a pattern for the message and the
        // exit code.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("movedAside");
        // A pattern for standard error; %1 is the file's path.
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("exitCode");

        // The first group is the reason, which is left open. The second is the new path: the old
        // one followed by .damaged- and eight digits, a dash and six digits. The test uses that
        // group to find the file.
        const QString moved = QStringLiteral("^zorvi: %1 was damaged \\(([^\\n]+)\\); it was moved to "
                                             "(%1\\.damaged-\\d{8}-\\d{6}), and a fresh database with what "
                                             "could still be read from it took its place\\n$");
        QTest::newRow("truncated") << "truncated" << true << moved << 0;
        QTest::newRow("random bytes") << "random bytes" << true << moved << 0;
        QTest::newRow("damaged page") << "damaged page" << true << moved << 0;
        // An empty file holds nothing to save, so it is filled like a new one, without a message
        // or a file set aside.
        QTest::newRow("0 bytes") << "0 bytes" << false << "^$" << 0;
        // The file itself is sound and only its settings are gone, so they are put back in place
        // and the lists stay where they are.
        QTest::newRow("no settings row") << "no settings row" << false
                                         << "^%1 had no settings; the seed's settings were put back\\n$" << 0;
        // A file that cannot be read may still be perfectly good, so it is neither moved nor
        // replaced; the command fails instead.
        QTest::newRow("unreadable") << "unreadable" << false
                                    << "^zorvi: cannot read %1: Permission denied\\n$" << 1;
    }

    // Damages a filled database in the row's way, notes what can still be read from it and then
    // runs a plain listing. Afterwards the new file must hold at least those rows, and the damaged
    // one must be kept unchanged.
    void damagedFilesAreMovedAsideKeepingWhatWasReadable()
    {
        QFETCH(QString, damage);
        QFETCH(bool, movedAside);
        QFETCH(QString, said);
        QFETCH(int, exitCode);
        // Root may read a file whatever its permission bits say, so the failure could not be
        // brought about.
        if (damage == u"unreadable" && geteuid() == 0)
            QSKIP("permissions do not hold for root");

        TestDatabase database;
        // Each of the three tables gets content of its own, and the settings a value that differs
        // from the seed, so a loss can be noticed anywhere.
        database.exec(
            QStringLiteral("insert into known_list(mac,ssid,security,password) "
                           "values('AA:BB:CC:00:00:01','Home','WPA2','');"
                           "insert into known_list(mac,ssid,security,password) "
                           "values('AA:BB:CC:00:00:02','Cafe','OPEN','');"
                           "insert into ignore_list "
                           "values('AA:BB:CC:00:00:03','Neighbour','WEP',NULL,'2026-01-01 00:00:00');"
                           "update setup_tab set auto_scan_repeat_time=12.5"));
        // The random bytes are really a fixed hash of 64 bytes repeated 128 times, 8192 bytes in
        // all, so each run of the test sees the same file. The row for unreadable changes nothing
        // here; its permissions are taken away later.
        if (damage == u"truncated")
            database.replaceBytes(database.fileBytes().first(database.fileBytes().size() / 2));
        else if (damage == u"random bytes")
            database.replaceBytes(
                QCryptographicHash::hash("zorvi", QCryptographicHash::Sha512).repeated(128));
        else if (damage == u"damaged page")
            database.overwritePageOf(QStringLiteral("ignore_list"));
        else if (damage == u"0 bytes")
            database.replaceBytes({});
        else if (damage == u"no settings row")
            database.exec(QStringLiteral("delete from setup_tab"));
        // Taken after the damage, since this is the state in which the file must be kept.
        const QByteArray original = database.fileBytes();
        const QStringList tables{QStringLiteral("known_list"), QStringLiteral("ignore_list"),
                                 QStringLiteral("setup_tab")};
        // For each table, the rows that can still be read from the damaged file. This is measured
        // before zorvi runs and sets the least that it has to rescue.
        QHash<QString, QList<QVariantList>> readable;
        for (const QString &table : tables)
            readable[table] =
                TestDatabase::readableRows(database.path(), QStringLiteral("select * from ") + table);
        // Only now, because the steps above still had to read the file.
        if (damage == u"unreadable")
            QFile::setPermissions(database.path(), {});

        const Result result =
            zorvi({QStringLiteral("known"), QStringLiteral("--json"), QStringLiteral("--data-dir"),
                   database.directory(), QStringLiteral("--keychain"), QStringLiteral("memory")});
        // Given back before any check can return, since the comparisons below read the file again.
        QFile::setPermissions(database.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        QCOMPARE(result.exitCode, exitCode);
        // The path is escaped before it goes into the pattern, because its dots would otherwise
        // match any character. All occurrences of %1 are replaced, in the message and inside the
        // second group.
        const QRegularExpressionMatch match =
            QRegularExpression(
                said.replace(QStringLiteral("%1"), QRegularExpression::escape(database.path())))
                .match(QString::fromLocal8Bit(result.err));
        QVERIFY2(match.hasMatch(), result.err.constData());
        const QStringList aside =
            QDir(database.directory()).entryList({QStringLiteral("zorvi2010.sqlite.damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), movedAside ? 1 : 0);
        if (movedAside) {
            // The path in the message must be that of the file really found in the folder.
            QCOMPARE(match.captured(2), database.directory() + u'/' + aside[0]);
            QFile kept(match.captured(2));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            // The damaged file is moved and not altered, so its content is still there for another
            // attempt at rescue.
            QCOMPARE(kept.readAll(), original);
            // The file now in its place has to be a sound database, checked by SQLite itself.
            QCOMPARE(database.rows(QStringLiteral("pragma quick_check")),
                     QList<QVariantList>{{QStringLiteral("ok")}});
        } else if (damage != u"0 bytes") {
            QCOMPARE(database.fileBytes().size() > 0, true);
        }
        // A command that failed must not have changed a byte, and there is no new database to look
        // into.
        if (exitCode != 0) {
            QCOMPARE(database.fileBytes(), original);
            return;
        }
        // Nothing SQLite could read from the file before is missing after.
        for (const QString &table : tables) {
            const auto now = database.rows(QStringLiteral("select * from ") + table);
            // Rows may be added, such as settings from the seed, but each one that was readable
            // must still be present with all its values.
            for (const QVariantList &row : std::as_const(readable[table]))
                QVERIFY2(now.contains(row), qPrintable(table + u' ' + row.constFirst().toString()));
        }
        // Whether the settings were rescued or seeded, there must be one row: not two, and not
        // none.
        QCOMPARE(database.rows(QStringLiteral("select count(*) from setup_tab")), QList<QVariantList>{{1}});
        // The run that repaired the file also answered its command, with as many networks as could
        // be read before.
        QCOMPARE(QJsonDocument::fromJson(result.out).array().size(),
                 readable[QStringLiteral("known_list")].size());
    }

    void everyCommandSaysAFileItCannotOpenAndDoesNothing_data()
    {
        // Both reading and writing commands are listed, since each has to open the database before
        // doing its own work.
        QTest::addColumn<QStringList>("command");
        QTest::newRow("settings") << QStringList{"settings"};
        QTest::newRow("settings set") << QStringList{"settings", "set", "auto_scan_flg", "0"};
        QTest::newRow("known") << QStringList{"known"};
        QTest::newRow("ignored") << QStringList{"ignored", "--json"};
        QTest::newRow("forget") << QStringList{"forget", "AA:00:00:00:00:02"};
        QTest::newRow("ignore") << QStringList{"ignore", "aa:00:00:00:00:01"};
        QTest::newRow("scan") << QStringList{"scan"};
    }

    void everyCommandSaysAFileItCannotOpenAndDoesNothing()
    {
        QFETCH(QStringList, command);
        // A folder in the file's place: no file Zorvi may move or seed over, even for root.
        QTemporaryDir data;
        const QString path = data.filePath(QStringLiteral("zorvi2010.sqlite"));
        // Creates the folder with another one inside. Its content shows at the end whether the
        // folder was left alone.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        const Result result = zorvi(
            command + QStringList{QStringLiteral("--data-dir"), data.path(), QStringLiteral("--keychain"),
                                  QStringLiteral("memory"), QStringLiteral("--driver"), QStringLiteral("sim"),
                                  QStringLiteral("--world"),
                                  QStringLiteral(ZORVI_FIXTURES "/two-networks-world.json")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        // The whole line is fixed: the action, the path and the system's reason. No second message
        // about damage or a missing table may follow.
        QCOMPARE(result.err, "zorvi: cannot read " + QFile::encodeName(path) + ": Is a directory\n");
        // The folder's listing holds one name, so no file was moved aside, seeded or left over
        // beside it.
        QCOMPARE(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("zorvi2010.sqlite")});
        QVERIFY(QFileInfo::exists(path + QStringLiteral("/inside")));
    }

    void aWriteThatCannotHappenFailsTheCommandWithOneLine_data()
    {
        // The sabotage column holds either the word read-only, meaning the file's permissions, or
        // SQL to run.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("reason");
        // The trigger makes SQLite abort the statement with the text refused, which gives a
        // predictable reason in the message.
        const QString refuseUpdate = QStringLiteral(
            "create trigger refuse before update on setup_tab begin select raise(abort, 'refused'); end");
        const QString refuseDelete = QStringLiteral(
            "create trigger refuse before delete on known_list begin select raise(abort, 'refused'); end");
        // Here the database can be opened and read, and fails only when the new value is written.
        QTest::newRow("settings set, read-only file")
            << QStringList{"settings", "set", "auto_scan_flg", "0"} << "read-only"
            << "attempt to write a readonly database";
        QTest::newRow("settings set, refused")
            << QStringList{"settings", "set", "auto_scan_flg", "0"} << refuseUpdate << "refused";
        QTest::newRow("forget, refused")
            << QStringList{"forget", "aa:bb:cc:00:00:01"} << refuseDelete << "refused";
        QTest::newRow("known delete, refused")
            << QStringList{"known", "delete", "AA:BB:CC:00:00:01"} << refuseDelete << "refused";
    }

    void aWriteThatCannotHappenFailsTheCommandWithOneLine()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, sabotage);
        QFETCH(QString, reason);
        // Root may write to the file in spite of its permissions, so this row would not fail as it
        // should.
        if (sabotage == u"read-only" && geteuid() == 0)
            QSKIP("permissions do not hold for root");
        TestDatabase database;
        database.exec(QStringLiteral("insert into known_list(mac,ssid,security,password) "
                                     "values('AA:BB:CC:00:00:01','Home','WPA2','')"));
        // Done after the insert, which itself needs to write.
        if (sabotage == u"read-only")
            QFile::setPermissions(database.path(), QFileDevice::ReadOwner);
        else
            database.exec(sabotage);
        // Taken after the sabotage, because creating the trigger changes the file as well.
        const QByteArray before = database.fileBytes();
        const Result result =
            zorvi(command + QStringList{QStringLiteral("--data-dir"), database.directory(),
                                        QStringLiteral("--keychain"), QStringLiteral("memory")});
        QCOMPARE(result.exitCode, 1);
        // The path and the reason are both fixed, so the message has to pass on SQLite's own
        // words.
        QCOMPARE(QString::fromLocal8Bit(result.err),
                 QStringLiteral("zorvi: cannot write %1: %2\n").arg(database.path(), reason));
        // A write that fails must leave no trace, not even a part of the change.
        QCOMPARE(database.fileBytes(), before);
    }

    // While another process holds the database, a command waits and then finishes as usual; it
    // neither gives up nor mistakes the locked file for a damaged one.
    void aCommandWaitsWhileAnotherZorviWrites()
    {
        TestDatabase database;
        // The lock lasts as long as this pointer, so resetting it below releases the file at a
        // chosen moment.
        std::shared_ptr<void> lock = database.exclusiveLock();
        QProcess process;
        process.start(QStringLiteral(ZORVI_BINARY),
                      {QStringLiteral("settings"), QStringLiteral("--data-dir"), database.directory(),
                       QStringLiteral("--keychain"), QStringLiteral("memory")});
        // Still running after a second, although nothing but the lock holds it up.
        QVERIFY(!process.waitForFinished(1000));
        lock.reset();
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
        // No file was set aside, so being locked was not taken for damage.
        QVERIFY(QDir(database.directory()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    }

    // A file that is sound but lacks a table is not repaired: the command fails with the path and
    // SQLite's reason, and prints no empty list that could pass for an answer.
    void aMissingTableIsSaidWithTheFileAndTheReason()
    {
        TestDatabase database;
        database.exec(QStringLiteral("drop table known_list"));
        const Result result =
            zorvi({QStringLiteral("known"), QStringLiteral("--data-dir"), database.directory(),
                   QStringLiteral("--keychain"), QStringLiteral("memory")});
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(QString::fromLocal8Bit(result.err),
                 QStringLiteral("zorvi: cannot read %1: no such table: known_list\n").arg(database.path()));
    }
};

// This program needs no GUI application of its own, as the window runs in a child process. The moc
// output is included below because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
