#include "Core/DriverPlugin.h"
#include "Core/WirelessDriver.h"
#include "support/CancelledJoin.h"
#include "support/HostedDriver.h"
#include "support/SimulatedWorld.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// Qt Test keeps table cells as QVariant, so JoinResult must be a registered metatype before it can
// be a column and be fetched again.
Q_DECLARE_METATYPE(JoinResult)

// The simulated radio: its world file, what it keeps private, how its access points answer.
class TestSimulatedRadio : public QObject
{
    Q_OBJECT

private:
    // What the plugin writes to standard error while it lives.
    class StandardErrorCapture
    {
    public:
        // Redirects descriptor 2 itself instead of a C++ stream, so text written by the loaded
        // plugin through C stdio is caught as well as the test's own.
        StandardErrorCapture()
        {
            // The temporary file has no descriptor until it is opened, so this has to come before
            // handle() below.
            m_file.open();
            // Text still buffered from before the capture goes to the real standard error, not
            // into the file.
            std::fflush(stderr);
            m_saved = dup(STDERR_FILENO);
            dup2(m_file.handle(), STDERR_FILENO);
        }
        // A failing QCOMPARE returns from the test early; restoring here gives later tests their
        // standard error back in that case too.
        ~StandardErrorCapture() { restore(); }
        // Reading ends the capture: whatever is printed after the first call goes to the real
        // standard error. A second call rereads the same text.
        QString text()
        {
            restore();
            // The redirected descriptor shares its offset with the file, so the writes left the
            // position at the end of the text.
            m_file.seek(0);
            return QString::fromUtf8(m_file.readAll());
        }

    private:
        // Runs at most once per capture, as text() and the destructor both call it and the saved
        // descriptor may be closed a single time.
        void restore()
        {
            if (m_saved < 0)
                return;
            // Flushed while descriptor 2 still points at the file; a flush after the dup2 would
            // send buffered plugin output past the capture.
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
        QTemporaryFile m_file;
        // The duplicate of the original standard error, or -1 when there is nothing to put back.
        int m_saved = -1;
    };

    // Malformed JSON gives an empty array here without a message, so a typing error in a literal
    // shows up as a world with no networks.
    static QJsonArray networks(const char *json) { return QJsonDocument::fromJson(json).array(); }

    // A table cell cannot be an optional, so a null string stands for joining without a pass
    // phrase, while an empty but non-null one would still be passed on.
    static std::optional<QString> passphraseOf(const QString &text)
    {
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }

    // The permission bits exactly, as QFileInfo folds the owner's into the user's.
    static mode_t permissionsOf(const QString &path)
    {
        struct stat status = {};
        // The mask drops the file type and keeps the mode bits with setuid, setgid and sticky. A
        // failed stat gives 0, which cannot pass for the 0600 that the caller expects.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

private slots:
    // Whole dictionaries are compared, so a private field left in would fail as surely as a lost
    // one. VENDOR_EXTRA shows that a key with a list value passes through unchanged.
    void scanRecordsAreTheWorldLessItsPrivateFields()
    {
        SimulatedWorld fixture;
        fixture.setWorld(networks(R"([{"BSSID": "01", "SSID_STR": "n", "VENDOR_EXTRA": [1, 2],
                                       "sim": {"passphrase": "do-not-leak", "internet": "none"}},
                                      {"BSSID": "02", "RSSI": -3}])"));
        // Started before the driver is created, so that a complaint made while loading would be
        // caught as well.
        StandardErrorCapture errors;
        WirelessDriver driver(simulatedDriver());
        const QList<ScanRecord> list = driver.scan().value();
        QCOMPARE(
            list[0].dictionary,
            QJsonDocument::fromJson(R"({"BSSID": "01", "SSID_STR": "n", "VENDOR_EXTRA": [1, 2]})").object());
        QCOMPARE(list[1].dictionary, QJsonObject({{"BSSID", "02"}, {"RSSI", -3}}));
        QVERIFY(errors.text().isEmpty());
    }

    // Written by hand, as a person writes a world: the list must read as the file less the
    // private part, whatever the spacing, escapes or repeats.
    void scanOfAWorldWrittenByHandIsItsPublicPart_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<QByteArray>("listed");
        QTest::newRow("spaced over lines") << QByteArray("{ \"networks\" :\n [\n  { \"BSSID\" : \"01\" "
                                                         ",\r\n\t\"sim\" : { \"passphrase\" : \"x\" } ,"
                                                         " \"RSSI\" : -40 } ,\n  {}\n ]\n}\n")
                                           << QByteArray(R"([{"BSSID": "01", "RSSI": -40}, {}])");
        QTest::newRow("brackets, quotes and escapes inside texts")
            << QByteArray("{\"networks\": [{\"SSID_STR\": \"}],\\\"sim\\\": {[\", \"sim\": {\"passphrase\": "
                          "\"\\\"}\"},"
                          " \"VENDOR\": {\"a\": [\"]\", {\"b\": \"\\\\\"}]}}]}")
            << QByteArray("[{\"SSID_STR\": \"}],\\\"sim\\\": {[\", \"VENDOR\": {\"a\": [\"]\", {\"b\": "
                          "\"\\\\\"}]}}]");
        QTest::newRow("the private key written with an escape")
            << QByteArray("{\"networks\": [{\"BSSID\": \"01\", \"s\\u0069m\": {\"passphrase\": \"x\"}}]}")
            << QByteArray(R"([{"BSSID": "01"}])");
        QTest::newRow("the private key twice")
            << QByteArray(R"({"networks": [{"sim": {}, "BSSID": "01", "sim": {"passphrase": "x"}}]})")
            << QByteArray(R"([{"BSSID": "01"}])");
        QTest::newRow("the list twice")
            << QByteArray(
                   R"({"networks": [{"BSSID": "01"}], "networks": [{"BSSID": "02"}, {"BSSID": "03"}]})")
            << QJsonDocument(
                   QJsonDocument::fromJson(
                       R"({"networks": [{"BSSID": "01"}], "networks": [{"BSSID": "02"}, {"BSSID": "03"}]})")
                       .object()
                       .value("networks")
                       .toArray())
                   .toJson();
        QTest::newRow("a skipped network between two")
            << QByteArray(
                   R"({"networks": [{"BSSID": "01"}, {"RSSI": "loud"}, {"BSSID": "03", "RSSI": -1e1}]})")
            << QByteArray(R"([{"BSSID": "01"}, {"BSSID": "03", "RSSI": -10}])");
        QTest::newRow("no list of networks") << QByteArray(R"({"scan": "ok"})") << QByteArray("[]");
        // Where the private part sits decides which separator goes with it.
        QTest::newRow("the private part first")
            << QByteArray(R"({"networks": [{"sim": {"passphrase": "x"}, "BSSID": "01", "RSSI": -1}]})")
            << QByteArray(R"([{"BSSID": "01", "RSSI": -1}])");
        QTest::newRow("the private part last")
            << QByteArray(R"({"networks": [{"BSSID": "01", "sim": {"passphrase": "x"}} , {"BSSID": "02"}]})")
            << QByteArray(R"([{"BSSID": "01"}, {"BSSID": "02"}])");
        QTest::newRow("the private part alone")
            << QByteArray(R"({"networks": [{ "sim" : {"passphrase": "x"} }]})") << QByteArray("[{}]");
        // What the parser takes that strict JSON does not, or reads its own way.
        QTest::newRow("a tab inside a name and a number ending in a point")
            << QByteArray("{\"networks\": [{\"SSID_STR\": \"a\tb\", \"RSSI\": -40., \"sim\": {}}]}")
            << QByteArray("[{\"SSID_STR\": \"a\\tb\", \"RSSI\": -40}]");
        QTest::newRow("a checked key twice")
            << QByteArray(R"({"networks": [{"BSSID": "01", "RSSI": -1, "RSSI": -2}]})")
            << QJsonDocument(
                   QJsonArray{QJsonDocument::fromJson(R"({"BSSID": "01", "RSSI": -1, "RSSI": -2})").object()})
                   .toJson();
        QTest::newRow("names in several scripts, escaped or not")
            << QByteArray(
                   "{\"networks\": [{\"SSID_STR\": \"Caf\u00e9 \\u00e9 \xe2\x82\xac \xf0\x9f\x93\xb6\"}]}")
            << QByteArray("[{\"SSID_STR\": \"Caf\u00e9 \u00e9 \xe2\x82\xac \xf0\x9f\x93\xb6\"}]");
    }

    void scanOfAWorldWrittenByHandIsItsPublicPart()
    {
        QFETCH(QByteArray, world);
        QFETCH(QByteArray, listed);
        SimulatedWorld fixture;
        fixture.setWorldText(world);
        StandardErrorCapture errors;
        DriverPlugin radio(QStringLiteral(ZORVI_SIM_DRIVER));
        QJsonParseError error;
        const QJsonDocument scanned = QJsonDocument::fromJson(radio.scan().text, &error);
        QCOMPARE(error.errorString(), QJsonParseError().errorString());
        QCOMPARE(scanned.array(), QJsonDocument::fromJson(listed).array());
        // The same plugin, asked again after the file changed, reads the new file.
        fixture.setWorldText(R"({"networks": [{"BSSID": "09"}]})");
        QCOMPARE(QJsonDocument::fromJson(radio.scan().text).array(),
                 QJsonDocument::fromJson(R"([{"BSSID": "09"}])").array());
        QVERIFY(!errors.text().contains(u"passphrase"));
    }

    void badWorldsGiveNoListOrSkipTheRecordWithOneLine_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<int>("listed"); // -1: no list
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing file") << QByteArray() << -1 << "cannot read the world file";
        QTest::newRow("not json") << QByteArray("{\"networks\": [") << -1 << "is not a JSON object";
        QTest::newRow("json but not an object") << QByteArray("[]") << -1 << "is not a JSON object";
        // Nothing that the parser refuses passes through to the list.
        QTest::newRow("a name that is not UTF-8")
            << QByteArray("{\"networks\": [{\"BSSID\": \"01\", \"SSID_STR\": \"\xc0\x80\"}]}") << -1
            << "is not a JSON object";
        QTest::newRow("a signal beyond any double")
            << QByteArray(R"({"networks": [{"BSSID": "01", "RSSI": 1e400}]})") << -1
            << "is not a JSON object";
        QTest::newRow("a comma before the end")
            << QByteArray(R"({"networks": [{"BSSID": "01"},]})") << -1 << "is not a JSON object";
        QTest::newRow("text after the world")
            << QByteArray(R"({"networks": [{"BSSID": "01"}]} {})") << -1 << "is not a JSON object";
        QTest::newRow("a value cut short")
            << QByteArray(R"({"networks": [{"BSSID": "01", "WEP": tru}]})") << -1 << "is not a JSON object";
        QTest::newRow("scan of the wrong kind") << QByteArray(R"({"scan": 1})") << -1 << "\"scan\" must be";
        QTest::newRow("networks not a list")
            << QByteArray(R"({"networks": {}})") << -1 << "\"networks\" must be";
        QTest::newRow("record with a text signal")
            << QByteArray(R"({"networks": [{"BSSID": "01", "RSSI": "-40"}, {"BSSID": "02", "RSSI": -40}]})")
            << 1 << "network 0 skipped, RSSI";
        QTest::newRow("record with a fractional channel")
            << QByteArray(R"({"networks": [{"BSSID": "01", "CHANNEL": 6.5}, {"BSSID": "02", "CHANNEL": 6}]})")
            << 1 << "network 0 skipped, CHANNEL";
        QTest::newRow("record with a wrong private field")
            << QByteArray(
                   R"({"networks": [{"BSSID": "01"}, {"BSSID": "02", "sim": {"internet": "satellite", "passphrase": "p4ss"}}]})")
            << 1 << "network 1 skipped, sim.internet";
        QTest::newRow("record that is not an object")
            << QByteArray(R"({"networks": [3, {"BSSID": "02"}]})") << 1 << "network 0 skipped";
    }

    void badWorldsGiveNoListOrSkipTheRecordWithOneLine()
    {
        QFETCH(QByteArray, world);
        QFETCH(int, listed);
        QFETCH(QString, logged);
        SimulatedWorld fixture;
        // Null and empty differ here: null removes the file, whereas an empty non-null text would
        // be written as a world of zero bytes.
        if (world.isNull())
            QFile::remove(fixture.worldPath());
        else
            fixture.setWorldText(world);
        StandardErrorCapture errors;
        std::optional<QList<ScanRecord>> list;
        {
            // The inner scope ends the driver before the capture is read, so output from its
            // unloading counts towards the one line too.
            WirelessDriver driver(simulatedDriver());
            list = driver.scan();
        }
        // Mapping a missing list to -1 keeps it apart from a list that came back empty, which
        // would give 0.
        QCOMPARE(list ? int(list->size()) : -1, listed);
        const QString text = errors.text();
        // One newline means one complete line: a problem reported twice, or split over two lines,
        // fails here.
        QCOMPARE(text.count(u'\n'), 1);
        QVERIFY2(text.contains(logged), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("p4ss")));
    }

    // The last column is the internet kind expected in the state file. It is null for joins that
    // fail, as the state then has no such entry.
    void associationAnswersAsTheWorldSays_data()
    {
        QTest::addColumn<QByteArray>("network");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<JoinResult>("result");
        QTest::addColumn<QString>("internet");
        // A network without a sim object joins and gets "wifi" as its internet.
        QTest::newRow("open") << QByteArray(R"({"BSSID": "01"})") << QString() << JoinResult::Joined
                              << "wifi";
        QTest::newRow("open, no internet") << QByteArray(R"({"BSSID": "01", "sim": {"internet": "none"}})")
                                           << QString() << JoinResult::Joined << "none";
        QTest::newRow("right pass phrase")
            << QByteArray(
                   R"({"BSSID": "01", "RSN_IE": {}, "sim": {"passphrase": "pw", "internet": "cellular"}})")
            << "pw" << JoinResult::Joined << "cellular";
        // The phrases differ in case alone, "pw" against "PW", so a comparison that ignores case
        // would be noticed.
        QTest::newRow("wrong pass phrase")
            << QByteArray(R"({"BSSID": "01", "RSN_IE": {}, "sim": {"passphrase": "pw"}})") << "PW"
            << JoinResult::Refused << QString();
        // The network is marked as secured but the world gives no phrase to match, so whatever is
        // typed is refused.
        QTest::newRow("secured without a known pass phrase")
            << QByteArray(R"({"BSSID": "01", "WEP": true})") << "anything" << JoinResult::Refused
            << QString();
        // A code set in the world overrides the normal answer: this open network would otherwise
        // join, yet -6 comes back as TimedOut.
        QTest::newRow("forced code") << QByteArray(R"({"BSSID": "01", "sim": {"associate": -6}})")
                                     << QString() << JoinResult::TimedOut << QString();
    }

    void associationAnswersAsTheWorldSays()
    {
        QFETCH(QByteArray, network);
        QFETCH(QString, passphrase);
        QFETCH(JoinResult, result);
        QFETCH(QString, internet);
        SimulatedWorld fixture;
        fixture.setWorld({QJsonDocument::fromJson(network).object()});
        WirelessDriver driver(simulatedDriver());
        const ScanRecord scanned = driver.scan().value().at(0);
        QCOMPARE(driver.associate(scanned, passphraseOf(passphrase)), result);
        // A key missing from the state reads as an undefined value whose string is null, which
        // equals the null string expected after a failed join.
        QCOMPARE(fixture.state().value(QLatin1String("internet")).toString(), internet);
        QCOMPARE(fixture.state().value(QLatin1String("BSSID")).toString(),
                 result == JoinResult::Joined ? QStringLiteral("01") : QString());
    }

    // The join blocks its caller for the delay, 0.3 seconds here, so at least 300 ms must pass on
    // the timer.
    void associationTakesItsDelayAndFailsForAGoneNetwork()
    {
        SimulatedWorld fixture;
        fixture.setWorld(networks(R"([{"BSSID": "01", "sim": {"delay": 0.3}}])"));
        WirelessDriver driver(simulatedDriver());
        const ScanRecord scanned = driver.scan().value().at(0);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(driver.associate(scanned, std::nullopt), JoinResult::Joined);
        QVERIFY(timer.elapsed() >= 300);

        // The record in hand is now stale. The same driver has to consult the new world at the
        // join, not the one it scanned, and the earlier connection is dropped from the state.
        fixture.setWorld(networks(R"([{"BSSID": "02"}])"));
        QCOMPARE(driver.associate(scanned, std::nullopt), JoinResult::NotInRange);
        QVERIFY(fixture.state().isEmpty());
    }

    // Without the cancel these would wait a day, or, with the delay overflowing the clock, not at all.
    void aDelayBeyondAnyClockIsStillCancelled_data()
    {
        // Seconds as a double, since the second row, 1e300, is far outside what an integer count
        // of milliseconds can hold; two days is 172800.
        QTest::addColumn<double>("delay");
        QTest::newRow("two days") << 2 * 24 * 3600.0;
        QTest::newRow("more milliseconds than a clock counts") << 1e300;
    }

    void aDelayBeyondAnyClockIsStillCancelled()
    {
        QFETCH(double, delay);
        SimulatedWorld fixture;
        fixture.setWorld({QJsonObject{{"BSSID", "01"}},
                          QJsonObject{{"BSSID", "02"}, {"sim", QJsonObject{{"delay", delay}}}}});
        WirelessDriver driver(simulatedDriver());
        const QList<ScanRecord> list = driver.scan().value();
        QCOMPARE(list.size(), 2);
        // Joining the first network fills the state, so that finding it empty at the end proves
        // that the cancelled join left that network.
        QCOMPARE(driver.associate(list[0], std::nullopt), JoinResult::Joined);

        const CancelledJoin cancelled =
            CancelledJoin::run(driver, list[1], std::nullopt, std::chrono::milliseconds(200));
        QCOMPARE(cancelled.result, JoinResult::Failed);
        // The cancel comes after 200 ms. An overflowed delay that turned into zero or a negative
        // time would end the join sooner and be caught here.
        QVERIFY2(cancelled.took >= std::chrono::milliseconds(200), "the join ended before the cancel");
        QVERIFY(cancelled.afterCancel < std::chrono::milliseconds(300));
        QVERIFY(fixture.state().isEmpty());
    }

    void currentNetworkComesFromTheStateWhenTheWorldForgetsIt_data()
    {
        QTest::addColumn<QJsonObject>("network");
        QTest::addColumn<QJsonObject>("remembered");
        // RSSI is in the world but not among what is remembered: the state restores the address
        // and, where there is one, the name.
        QTest::newRow("named") << QJsonObject{{"BSSID", "01"}, {"SSID_STR", "n"}, {"RSSI", -40}}
                               << QJsonObject{{"BSSID", "01"}, {"SSID_STR", "n"}};
        QTest::newRow("hidden") << QJsonObject{{"BSSID", "01"}, {"RSSI", -40}}
                                << QJsonObject{{"BSSID", "01"}};
    }

    void currentNetworkComesFromTheStateWhenTheWorldForgetsIt()
    {
        QFETCH(QJsonObject, network);
        QFETCH(QJsonObject, remembered);
        SimulatedWorld fixture;
        fixture.setWorld({network});
        {
            // This driver is gone before the world changes, so the second one below can learn of
            // the join from the state file alone.
            WirelessDriver driver(simulatedDriver());
            QCOMPARE(driver.associate(driver.scan().value().at(0), std::nullopt), JoinResult::Joined);
        }
        // The replacement has the same name under another address; matching the current network by
        // name would wrongly return this record.
        fixture.setWorld(networks(R"([{"BSSID": "02", "SSID_STR": "n"}])"));
        WirelessDriver driver(simulatedDriver());
        QCOMPARE(driver.currentNetwork().value().network.value().dictionary, remembered);
    }

    // Names come from the air as they are: one that begins with a byte-order mark is another
    // network than the one without, through the list, the join and the current network.
    void aNameBeginningWithAByteOrderMarkKeepsIt()
    {
        SimulatedWorld fixture;
        fixture.setWorldText("{\"networks\": [{\"BSSID\": \"01\", \"SSID_STR\": \"\xEF\xBB\xBFHome\"},"
                             " {\"BSSID\": \"02\", \"SSID_STR\": \"Home\"}]}");
        const QString marked = QStringLiteral("\uFEFFHome");
        WirelessDriver driver(simulatedDriver());
        const QList<ScanRecord> list = driver.scan().value();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).dictionary.value("SSID_STR").toString(), marked);
        QCOMPARE(driver.associate(list.at(0), std::nullopt), JoinResult::Joined);
        const std::optional<WirelessDriver::CurrentNetwork> current = driver.currentNetwork();
        QVERIFY(current && current->network);
        QCOMPARE(current->network->dictionary.value("SSID_STR").toString(), marked);
    }

    void aNetworkWithoutBssidIsJoinedAndSaysSo()
    {
        SimulatedWorld fixture;
        const QJsonObject network{{"SSID_STR", "n"}, {"RSSI", -40}};
        fixture.setWorld({network, QJsonObject{{"BSSID", "01"}, {"SSID_STR", "other"}}});
        // Zorvi itself skips such a network; the radio, asked directly, still keeps its word.
        DriverPlugin radio(QStringLiteral(ZORVI_SIM_DRIVER));
        // The plugin speaks text: a scan is a JSON array, and a record goes back as compact JSON.
        // The null pointer below means that no pass phrase is given.
        const QJsonObject scanned = QJsonDocument::fromJson(radio.scan().text).array().at(0).toObject();
        QCOMPARE(radio.associate(QJsonDocument(scanned).toJson(QJsonDocument::Compact).constData(), nullptr),
                 int(JoinResult::Joined));
        // The world still lists the network, so the full record comes back, signal included, and
        // without an invented BSSID.
        QCOMPARE(QJsonDocument::fromJson(radio.currentNetwork().text).object(), network);
        // The simulated internet answers for a state that has one.
        QVERIFY(fixture.state().value("BSSID").isString());
    }

    // The umask column matters for new files, as a mask of 0 removes no bits from the mode a
    // program asks for. The looser files test that an old mode is not kept.
    void theStateFileIsTheUsersAlone_data()
    {
        QTest::addColumn<mode_t>("umask");
        QTest::addColumn<bool>("existedLooser");
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("a new file after a join") << mode_t(022) << false << false;
        QTest::newRow("a new file, no umask at all") << mode_t(0) << false << false;
        QTest::newRow("a file others could read, after a join") << mode_t(022) << true << false;
        QTest::newRow("a file others could read, after a disconnect") << mode_t(022) << true << true;
    }

    void theStateFileIsTheUsersAlone()
    {
        QFETCH(mode_t, umask);
        QFETCH(bool, existedLooser);
        QFETCH(bool, disconnect);
        const mode_t previousUmask = ::umask(umask);
        // The umask belongs to the whole process, and a failed check returns early, so a guard
        // puts it back. The leading :: is needed because the fetched variable hides the function.
        const auto restoreUmask = qScopeGuard([previousUmask] { ::umask(previousUmask); });
        SimulatedWorld fixture;
        fixture.setWorld(networks(R"([{"BSSID": "01"}])"));
        if (existedLooser) {
            QFile file(fixture.statePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Set explicitly, as the umask of 022 would strip the write bit for others at
            // creation. The result is 0646.
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                        QFileDevice::WriteOther));
        }
        WirelessDriver driver(simulatedDriver());
        if (disconnect)
            QVERIFY(driver.disconnect());
        else
            QCOMPARE(driver.associate(driver.scan().value().at(0), std::nullopt), JoinResult::Joined);
        QCOMPARE(permissionsOf(fixture.statePath()), mode_t(0600));
        // Written beside and renamed over: nothing else is left in the directory.
        QCOMPARE(QDir(QFileInfo(fixture.statePath()).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({QStringLiteral("world.json"), QStringLiteral("world.json.state")}));
    }

    // The link's target is either a file with content, which must stay as it was, or a missing
    // path, which must not come into being.
    void aSymbolicLinkAtTheStatePathIsNotFollowed_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("disconnect");
        QTest::newRow("to a file, on a join") << true << false;
        QTest::newRow("to a file, on a disconnect") << true << true;
        QTest::newRow("to nothing yet, on a join") << false << false;
    }

    void aSymbolicLinkAtTheStatePathIsNotFollowed()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, disconnect);
        SimulatedWorld fixture;
        fixture.setWorld(networks(R"([{"BSSID": "01"}])"));
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("someone-elses-file"));
        const QByteArray original = "not the radio's\n";
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
        }
        // Made after the world is written but before the driver starts, so the radio finds the
        // link at its first write of the state.
        QVERIFY(QFile::link(target, fixture.statePath()));

        StandardErrorCapture errors;
        {
            WirelessDriver driver(simulatedDriver());
            // A disconnect has to report that it could not record the change. For the join, the
            // checks on the link, the target and the log decide.
            if (disconnect)
                QVERIFY(!driver.disconnect());
            else
                driver.associate(driver.scan().value().at(0), std::nullopt);
        }
        // Replacing the link with a regular file would spare the target too, but here the link
        // itself has to survive.
        QVERIFY(QFileInfo(fixture.statePath()).isSymLink());
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), original);
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
        const QString text = errors.text();
        QCOMPARE(text.count(u'\n'), 1);
        QVERIFY2(text.contains(fixture.statePath()) && text.contains(QStringLiteral("symbolic link")),
                 qPrintable(text));
    }
};

// No widgets are involved, so a QCoreApplication is enough and the tests need no display.
QTEST_GUILESS_MAIN(TestSimulatedRadio)
#include "test_simulated_radio.moc"
