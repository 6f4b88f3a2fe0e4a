/*
 * Puts the same demands on four wireless driver plugins, one test row at a time. A row names its
 * plugin as a string, worldFor() turns that into a ContractWorld holding the back end, and the
 * test builds a WirelessDriver from the world's driver(). The world has to exist before the driver
 * and outlive it, because joins are kept on the world's side: one made through a short-lived
 * driver is what the next driver reports as current. Networks are recognised by four BSSIDs,
 * ending in 01 to 04, that mean the same in each world. The loader test alone needs no world, as
 * its libraries do not load.
 */
#include "Core/WirelessDriver.h"
#include "support/CancelledJoin.h"
#include "support/HostedDriver.h"
#include "support/IwdStandIn.h"
#include "support/LogCapture.h"
#include "support/NetworkManagerStandIn.h"
#include "support/SimulatedWorld.h"
#include "support/SupplicantStandIn.h"

#include <QJsonDocument>
#include <QTest>

#include <memory>

// The contract's networks, served to one plugin by its back end or a stand-in for it, for as
// long as the world lives: an open network, a secured one, a third without a name, and one whose
// join does not end by itself.
class ContractWorld
{
public:
    // worldFor() hands worlds out as pointers to this base, so deleting one must reach the derived
    // destructor, which takes the back end down with its member.
    virtual ~ContractWorld() = default;
    // May be called several times on one world: a test that joins, disconnects and then looks
    // again loads the plugin anew each time, against the same back end.
    virtual DriverLaunch driver() const = 0;
    // From now on, the back end gives no list.
    virtual void takeTheListAway() = 0;
    // A real daemon goes back on its own to the network it was on before a join that failed or
    // was cancelled, some time after the join has ended.
    virtual bool returnsToEarlierNetwork() const { return false; }
};

namespace {

QJsonObject network(const char *json)
{
    // Text that does not parse gives an empty object and no error here, so a slip in a literal
    // shows up later, as a network absent from the scan.
    return QJsonDocument::fromJson(json).object();
}

// Here the third network has no SSID_STR and takes the three-character key "old". The worlds
// filled from namedNetworks() can offer neither, so the WEP row of the associate test picks its
// key by plugin.
class SimulatedContractWorld : public ContractWorld
{
public:
    SimulatedContractWorld() { m_fixture.setWorld(networks()); }
    DriverLaunch driver() const override { return simulatedDriver(); }
    // The networks stay as they were and only the second argument differs, so a missing list
    // cannot be mistaken for a world without networks.
    void takeTheListAway() override { m_fixture.setWorld(networks(), QStringLiteral("no-list")); }

private:
    static QJsonArray networks()
    {
        // The order matters: the scan test expects 01, 02, 03, 04 from this world. Slow carries no
        // RSSI, CHANNEL or NOISE, which is why the type checks there let a key be absent. Its
        // delay has to outlast the 200 ms that the cancel test waits before it cancels.
        return {
            network(R"({"BSSID": "aa:bb:cc:00:00:01", "SSID_STR": "Open Cafe", "SSID": "Open Cafe",
                            "RSSI": -50, "CHANNEL": 6, "NOISE": -92, "AP_MODE": 2})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:02", "SSID_STR": "Home", "SSID": "Home", "RSSI": -40,
                            "CHANNEL": 36, "NOISE": -95, "AP_MODE": 2, "RSN_IE": {"version": 1},
                            "sim": {"passphrase": "right horse"}})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:03", "RSSI": -80, "CHANNEL": 11, "NOISE": -90, "AP_MODE": 1,
                            "WEP": true, "sim": {"passphrase": "old"}})"),
            network(R"({"BSSID": "aa:bb:cc:00:00:04", "SSID_STR": "Slow", "AP_MODE": 2,
                            "sim": {"delay": 5}})")};
    }

    SimulatedWorld m_fixture;
};

// iwd cannot join WEP, and lists a network without a name as a hidden access point.
class IwdContractWorld : public ContractWorld
{
public:
    IwdContractWorld() : m_iwd(true)
    {
        // The strengths fall in the order of adding, -3000, -4000 and then -7000 for Slow, so a
        // ranking by strength gives 01, 02, 04, the order the scan test expects. Making Home
        // stronger than Open Cafe, as it is in the other worlds, could turn the first two round.
        m_iwd.addNetwork(QStringLiteral("Open Cafe"), QStringLiteral("open"), -3000, {},
                         {"aa:bb:cc:00:00:01"});
        m_iwd.addNetwork(QStringLiteral("Home"), QStringLiteral("psk"), -4000, QStringLiteral("right horse"),
                         {"aa:bb:cc:00:00:02"});
        // Added before Slow, yet expected after it in the scan: hidden access points come from a
        // list of their own, behind the named networks.
        m_iwd.addHiddenAccessPoint(QStringLiteral("aa:bb:cc:00:00:03"), -8000, QStringLiteral("wep"));
        const QString slow = m_iwd.addNetwork(QStringLiteral("Slow"), QStringLiteral("open"), -7000, {},
                                              {"aa:bb:cc:00:00:04"});
        // addNetwork() returns the handle by which a single network's outcome is set. A stalled
        // join gives no answer by itself, so only a cancel ends it in the cancel test.
        m_iwd.setJoinOutcome(slow, QStringLiteral("stall"));
    }
    DriverLaunch driver() const override { return hostedDriver(QStringLiteral(ZORVI_IWD_DRIVER)); }
    void takeTheListAway() override { m_iwd.stop(); }

private:
    IwdStandIn m_iwd;
};

// The contract's networks for a daemon that refuses a WEP key of three characters, and joins a
// WEP network only by its name.
QList<QJsonObject> namedNetworks()
{
    // Both daemon worlds are filled from this list, one add() for each entry in this order, and
    // the scan test expects the same order back. The WEP key "olden" has five characters, a length
    // that WEP accepts as text, and the network is named "Old" so that it can be joined by name.
    QList<QJsonObject> networks;
    for (
        const char *json :
        {R"({"BSSID": "aa:bb:cc:00:00:01", "SSID_STR": "Open Cafe", "RSSI": -50, "CHANNEL": 6, "AP_MODE": 2})",
         R"({"BSSID": "aa:bb:cc:00:00:02", "SSID_STR": "Home", "RSSI": -40, "CHANNEL": 36, "AP_MODE": 2,
                  "RSN_IE": {"version": 1}, "sim": {"passphrase": "right horse"}})",
         R"({"BSSID": "aa:bb:cc:00:00:03", "SSID_STR": "Old", "RSSI": -80, "CHANNEL": 11, "AP_MODE": 1,
                  "WEP": true, "sim": {"passphrase": "olden"}})",
         R"({"BSSID": "aa:bb:cc:00:00:04", "SSID_STR": "Slow", "AP_MODE": 2, "sim": {"delay": 5}})"})
        networks.append(network(json));
    return networks;
}

class SupplicantContractWorld : public ContractWorld
{
public:
    SupplicantContractWorld()
    {
        for (const QJsonObject &described : namedNetworks())
            m_supplicant.add(described);
    }
    DriverLaunch driver() const override { return hostedDriver(QStringLiteral(ZORVI_WPASUPPLICANT_DRIVER)); }
    void takeTheListAway() override { m_supplicant.stopDaemon(); }
    // The only world that says so. It loosens joinedToNoneSince() for this plugin: after a failed
    // or cancelled join, being back on the earlier network counts as well as being on none.
    bool returnsToEarlierNetwork() const override { return true; }

private:
    SupplicantStandIn m_supplicant;
};

// Keeps the base's answer to returnsToEarlierNetwork(), so after a join that failed or was
// cancelled this plugin has to report no network at all.
class NetworkManagerContractWorld : public ContractWorld
{
public:
    NetworkManagerContractWorld()
    {
        for (const QJsonObject &described : namedNetworks())
            m_networkManager.add(described);
    }
    DriverLaunch driver() const override { return hostedDriver(QStringLiteral(ZORVI_NETWORKMANAGER_DRIVER)); }
    void takeTheListAway() override { m_networkManager.stop(); }

private:
    NetworkManagerStandIn m_networkManager;
};

const QString simulated = QStringLiteral("sim");
const QString iwd = QStringLiteral("iwd");
const QString wpasupplicant = QStringLiteral("wpasupplicant");
const QString networkmanager = QStringLiteral("networkmanager");
// The tests that run for all plugins take their rows from this list. A plugin added here also
// needs a branch in worldFor(), which would otherwise give it the simulated world, and its own
// expectations wherever rows differ by plugin.
const QStringList plugins{simulated, iwd, wpasupplicant, networkmanager};

// The caller owns the world, and its end is the back end's end. Any name other than the three
// compared here falls through to the simulated world.
std::unique_ptr<ContractWorld> worldFor(const QString &plugin)
{
    if (plugin == iwd)
        return std::make_unique<IwdContractWorld>();
    if (plugin == wpasupplicant)
        return std::make_unique<SupplicantContractWorld>();
    if (plugin == networkmanager)
        return std::make_unique<NetworkManagerContractWorld>();
    return std::make_unique<SimulatedContractWorld>();
}

} // namespace

// What every driver plugin owes Zorvi, checked through the real loader, each plugin against its
// own back end with the same networks.
class TestDriverContract : public QObject
{
    Q_OBJECT

private:
    // The name has to be the one the tests fetch with QFETCH. It must be the first column added,
    // because row() and eachPlugin() stream the plugin into the first cell.
    static void addPluginColumn() { QTest::addColumn<QString>("plugin"); }

    // A row of the plugin's, named after it and the case.
    static QTestData &row(const QString &plugin, const char *name)
    {
        // Only the first cell is filled. The caller streams the remaining ones onto the returned
        // row, in the order in which its columns were added. For iwd and the case "joined" the row
        // is called "iwd, joined".
        return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(plugin, QLatin1String(name)))) << plugin;
    }

    // One row a plugin, for a test without data of its own.
    static void eachPlugin()
    {
        addPluginColumn();
        for (const QString &plugin : plugins)
            QTest::newRow(qPrintable(plugin)) << plugin;
    }

    static std::optional<QString> passphraseOf(const QString &text)
    {
        // Null and empty are different cases: a null text becomes no pass phrase at all, an empty
        // one becomes a pass phrase that is given but empty. Testing isEmpty() instead would fold
        // the two rows for the secured network into one.
        return text.isNull() ? std::nullopt : std::optional<QString>(text);
    }

    static std::optional<ScanRecord> scanned(WirelessDriver &driver, const QString &bssid)
    {
        // value_or() returns a list by value, and the loop keeps that list alive until it ends. No
        // list and a list without this BSSID both come out as nullopt, so callers that must tell
        // them apart have to call scan() themselves.
        for (const ScanRecord &record : driver.scan().value_or(QList<ScanRecord>())) {
            if (record.BSSID.compare(bssid, Qt::CaseInsensitive) == 0)
                return record;
        }
        return std::nullopt;
    }

    // Each in a driver of its own, as Zorvi loads the plugin for every operation.
    static JoinResult join(const ContractWorld &world, const QString &bssid,
                           const std::optional<QString> &passphrase)
    {
        WirelessDriver driver(world.driver());
        // The record handed to associate() comes from a scan by the same driver. When the network
        // is not listed nothing is tried, and the caller gets NotInScan, which no test takes for a
        // join.
        const std::optional<ScanRecord> target = scanned(driver, bssid);
        return target ? driver.associate(*target, passphrase) : JoinResult::NotInScan;
    }

    // Joined to none after a join that did not end joined, or back on the network before it.
    static bool joinedToNoneSince(const ContractWorld &world, const std::optional<ScanRecord> &network,
                                  const QString &earlier)
    {
        // With 01 as the earlier network and 01 reported now, this holds for wpasupplicant and
        // fails for the other plugins. A null earlier network switches the exception off, and then
        // only being joined to none will do.
        return !network || (world.returnsToEarlierNetwork() && !earlier.isNull() &&
                            network->BSSID.compare(earlier, Qt::CaseInsensitive) == 0);
    }

    static QString bssidOf(const std::optional<ScanRecord> &network)
    {
        return network ? network->BSSID : QStringLiteral("none");
    }

    // Reads the BSSID from each record's dictionary and not from its BSSID field, so the raw data
    // is what gets compared. Lower case makes it match the literals whatever case a plugin writes.
    static QStringList dictionaryBssids(const QList<ScanRecord> &records)
    {
        QStringList bssids;
        for (const ScanRecord &record : records)
            bssids << record.dictionary.value(QLatin1String("BSSID")).toString().toLower();
        return bssids;
    }

private slots:
    void scanGivesTheNetworksWithTypedKeysInDriverOrder_data()
    {
        addPluginColumn();
        QTest::addColumn<QStringList>("order");
        QTest::newRow("sim") << simulated
                             << QStringList{"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02", "aa:bb:cc:00:00:03",
                                            "aa:bb:cc:00:00:04"};
        // iwd's order is its own ranking, hidden access points after the networks.
        QTest::newRow("iwd") << iwd
                             << QStringList{"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02", "aa:bb:cc:00:00:04",
                                            "aa:bb:cc:00:00:03"};
        for (const QString &plugin : {wpasupplicant, networkmanager})
            QTest::newRow(qPrintable(plugin)) << plugin
                                              << QStringList{"aa:bb:cc:00:00:01", "aa:bb:cc:00:00:02",
                                                             "aa:bb:cc:00:00:03", "aa:bb:cc:00:00:04"};
    }

    void scanGivesTheNetworksWithTypedKeysInDriverOrder()
    {
        QFETCH(QString, plugin);
        QFETCH(QStringList, order);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        WirelessDriver driver(world->driver());
        const std::optional<QList<ScanRecord>> list = driver.scan();
        // The list is dereferenced below, and a failed QVERIFY leaves the test function, so a
        // plugin without a list ends here.
        QVERIFY(list);
        for (const ScanRecord &record : *list) {
            const QJsonObject &object = record.dictionary;
            // Each key may be absent, but when present it must have its type. QJsonValue calls any
            // number a double, so isDouble() accepts a whole number like 6 and rejects the text
            // "6".
            for (const char *key : {"RSSI", "CHANNEL", "NOISE", "AP_MODE"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isDouble(),
                         key);
            for (const char *key : {"BSSID", "SSID_STR"})
                QVERIFY2(!object.contains(QLatin1String(key)) || object.value(QLatin1String(key)).isString(),
                         key);
            QVERIFY(!object.contains(QLatin1String("WEP")) || object.value(QLatin1String("WEP")).isBool());
        }
        QCOMPARE(dictionaryBssids(*list), order);
        // The list stays the driver's until the next call: a second scan is a list of its own.
        QCOMPARE(dictionaryBssids(driver.scan().value()), dictionaryBssids(*list));
    }

    void noListIsNoList_data() { eachPlugin(); }

    void noListIsNoList()
    {
        QFETCH(QString, plugin);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        // Taken away before the driver is built, so the plugin meets a back end that is already
        // without a list, not one that loses it midway.
        world->takeTheListAway();
        WirelessDriver driver(world->driver());
        QVERIFY(!driver.scan());
        // The combined call has to fail as a whole: without a list there must be no answer about
        // the current network either, not even "joined to none".
        const WirelessDriver::ScanWithCurrentNetwork both = driver.scanWithCurrentNetwork();
        QVERIFY(!both.scan);
        QVERIFY(!both.current);
    }

    void scanWithTheCurrentNetworkGivesBothAnswers_data() { eachPlugin(); }

    void scanWithTheCurrentNetworkGivesBothAnswers()
    {
        QFETCH(QString, plugin);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        // The join runs in a driver that is gone when this returns. What follows therefore reads
        // the current network from the back end, not from something the joining driver remembered.
        QCOMPARE(join(*world, QStringLiteral("aa:bb:cc:00:00:02"), QStringLiteral("right horse")),
                 JoinResult::Joined);
        WirelessDriver driver(world->driver());
        const WirelessDriver::ScanWithCurrentNetwork both = driver.scanWithCurrentNetwork();
        QVERIFY(both.scan);
        // Two levels of optional: an empty current means the plugin gave no answer, while an
        // answer with an empty network means joined to none. Here both must be filled.
        QVERIFY(both.current && both.current->network);
        QCOMPARE(both.current->network->BSSID.toLower(), QStringLiteral("aa:bb:cc:00:00:02"));
        // Each answer went to its own question: those asked after it get theirs.
        QCOMPARE(dictionaryBssids(driver.scan().value()), dictionaryBssids(*both.scan));
        QCOMPARE(driver.currentNetwork().value().network.value().dictionary,
                 both.current->network->dictionary);
    }

    void associateAnswersJoinedOnlyForAJoin_data()
    {
        addPluginColumn();
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<bool>("joined");
        // Each plugin gets six rows, among them three ways to fail on the secured network: a wrong
        // pass phrase, none, and an empty one. Only the expectation for WEP depends on the plugin.
        for (const QString &plugin : plugins) {
            row(plugin, "open, no pass phrase") << "aa:bb:cc:00:00:01" << QString() << true;
            row(plugin, "secured, right pass phrase") << "aa:bb:cc:00:00:02"
                                                      << "right horse" << true;
            row(plugin, "secured, wrong pass phrase") << "aa:bb:cc:00:00:02"
                                                      << "wrong horse" << false;
            row(plugin, "secured, no pass phrase") << "aa:bb:cc:00:00:02" << QString() << false;
            row(plugin, "secured, empty pass phrase") << "aa:bb:cc:00:00:02"
                                                      << "" << false;
            // To iwd, a network without a name is a hidden access point, and WEP none it joins.
            row(plugin, "wep ad-hoc")
                << "aa:bb:cc:00:00:03"
                << (plugin == wpasupplicant || plugin == networkmanager ? "olden" : "old") << (plugin != iwd);
        }
    }

    void associateAnswersJoinedOnlyForAJoin()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, bssid);
        QFETCH(QString, passphrase);
        QFETCH(bool, joined);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        WirelessDriver driver(world->driver());
        const std::optional<ScanRecord> target = scanned(driver, bssid);
        QVERIFY(target);
        // Compares the two truths and not the result itself, so plugins may differ in which
        // failure they name, as long as none of them says Joined.
        QCOMPARE(driver.associate(*target, passphraseOf(passphrase)) == JoinResult::Joined, joined);
        // A first join knows no key but the one given.
        QCOMPARE(driver.passphraseUse(), PassphraseUse::Tried);
    }

    void currentNetworkFollowsTheJoins_data()
    {
        addPluginColumn();
        // Each join: the BSSID, then the pass phrase when there is one.
        QTest::addColumn<QList<QStringList>>("joins");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<QString>("current"); // the BSSID; null: joined to none
        QTest::addColumn<QString>("earlier"); // with none current, where a daemon may go back to
        // Home is a step of two strings and joins with a pass phrase. Cafe has one string, and the
        // missing second is what makes the test pass nullopt.
        const QStringList home{"aa:bb:cc:00:00:02", "right horse"};
        const QStringList cafe{"aa:bb:cc:00:00:01"};
        for (const QString &plugin : plugins) {
            row(plugin, "nothing joined yet") << QList<QStringList>() << false << QString() << QString();
            row(plugin, "joined") << QList<QStringList>{home} << false << home[0] << QString();
            row(plugin, "joined another since")
                << QList<QStringList>{home, cafe} << false << cafe[0] << QString();
            // iwd asks for no pass phrase for the network it is on: the one it kept still holds.
            row(plugin, "a failed join since")
                << QList<QStringList>{home, {"aa:bb:cc:00:00:02", "wrong horse"}} << false
                << (plugin == iwd ? home[0] : QString()) << home[0];
            // The earlier network is null although Home was joined before. After a disconnect that
            // was asked for, returning to Home is a failure, even for a daemon that may return
            // after a failed join.
            row(plugin, "disconnected") << QList<QStringList>{home} << true << QString() << QString();
            row(plugin, "disconnected when joined to none")
                << QList<QStringList>() << true << QString() << QString();
        }
    }

    void currentNetworkFollowsTheJoins()
    {
        QFETCH(QString, plugin);
        QFETCH(QList<QStringList>, joins);
        QFETCH(bool, disconnect);
        QFETCH(QString, current);
        QFETCH(QString, earlier);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        // The results are not looked at, because in one row the second join is meant to fail. Only
        // the network that is current after the last step counts.
        for (const QStringList &step : joins)
            join(*world, step[0], step.size() > 1 ? std::optional<QString>(step[1]) : std::nullopt);
        // This driver is gone before the one below is loaded, so the disconnect must have taken
        // effect in the back end. It also has to answer true in the row where nothing was joined.
        if (disconnect) {
            WirelessDriver driver(world->driver());
            QVERIFY(driver.disconnect());
        }

        WirelessDriver driver(world->driver());
        const std::optional<WirelessDriver::CurrentNetwork> answer = driver.currentNetwork();
        // Being joined to none is still an answer. A plugin that gives no answer fails here,
        // before the two cases are told apart.
        QVERIFY(answer);
        if (current.isNull()) {
            QVERIFY2(joinedToNoneSince(*world, answer->network, earlier),
                     qPrintable(bssidOf(answer->network)));
            return;
        }
        QVERIFY(answer->network);
        // The record a scan gives, private keys and all left out as there.
        QCOMPARE(answer->network->dictionary, scanned(driver, current).value().dictionary);
    }

    void cancelFromAnotherThreadEndsTheJoinAtOnce_data() { eachPlugin(); }

    void cancelFromAnotherThreadEndsTheJoinAtOnce()
    {
        QFETCH(QString, plugin);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        // Puts the world on 01 first, so that a daemon which goes back to its earlier network has
        // one to go back to, and the last check can name it.
        QCOMPARE(join(*world, QStringLiteral("aa:bb:cc:00:00:01"), std::nullopt), JoinResult::Joined);
        WirelessDriver driver(world->driver());
        const ScanRecord slow = scanned(driver, QStringLiteral("aa:bb:cc:00:00:04")).value();

        // The join to Slow runs until the cancel comes after 200 ms. The result carries the
        // outcome, the time the join took, and how much of that came after the cancel.
        const CancelledJoin cancelled =
            CancelledJoin::run(driver, slow, std::nullopt, std::chrono::milliseconds(200));
        QVERIFY(cancelled.result != JoinResult::Joined);
        // A join that failed by itself after 50 ms would pass the check above without any cancel
        // having worked; this one rejects it. The next allows less than 300 ms from the cancel to
        // the end.
        QVERIFY2(cancelled.took >= std::chrono::milliseconds(200), "the join ended before the cancel");
        QVERIFY2(cancelled.afterCancel < std::chrono::milliseconds(300),
                 qPrintable(QStringLiteral("%1 ms after the cancel").arg(cancelled.afterCancel.count())));
        const std::optional<ScanRecord> now = driver.currentNetwork().value().network;
        QVERIFY2(joinedToNoneSince(*world, now, QStringLiteral("aa:bb:cc:00:00:01")),
                 qPrintable(bssidOf(now)));
    }

    void extensionsAreThereOnlyWhenThePluginHasThem_data()
    {
        // The plugin column only chooses the world here, and the library column says what is
        // loaded. That lets the last row run a smaller plugin against the simulated world.
        addPluginColumn();
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("extended");
        QTest::newRow("simulated radio") << simulated << QStringLiteral(ZORVI_SIM_DRIVER) << true;
        QTest::newRow("iwd") << iwd << QStringLiteral(ZORVI_IWD_DRIVER) << true;
        QTest::newRow("wpasupplicant") << wpasupplicant << QStringLiteral(ZORVI_WPASUPPLICANT_DRIVER) << true;
        QTest::newRow("networkmanager")
            << networkmanager << QStringLiteral(ZORVI_NETWORKMANAGER_DRIVER) << true;
        QTest::newRow("the five entry points alone")
            << simulated << QStringLiteral(ZORVI_MINIMAL_DRIVER) << false;
    }

    void extensionsAreThereOnlyWhenThePluginHasThem()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, library);
        QFETCH(bool, extended);
        const std::unique_ptr<ContractWorld> world = worldFor(plugin);
        WirelessDriver driver(hostedDriver(library));
        QVERIFY(driver.isLoaded());
        // Scanning is asked of both kinds of plugin: a missing extension must not stop the rest
        // from working.
        QVERIFY(driver.scan());
        // Without the extensions the calls still return, with no answer and false. With them
        // disconnect() has to succeed even though nothing has been joined in this world.
        QCOMPARE(driver.currentNetwork().has_value(), extended);
        QCOMPARE(driver.canDisconnect(), extended);
        QCOMPARE(driver.disconnect(), extended);
    }

    void loaderFailuresGiveNoListAndOneLogLine_data()
    {
        // The second column is the part of the log line that tells the failures apart: the path,
        // the file name, or the symbol that was not found.
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing") << "/nonexistent/libzorvi-driver-x.so"
                                 << "/nonexistent/libzorvi-driver-x.so";
        QTest::newRow("not a library") << QStringLiteral(ZORVI_SOURCE_DIR "/README.md") << "README.md";
        QTest::newRow("lacks a symbol") << QStringLiteral(ZORVI_INCOMPLETE_DRIVER) << "has no Apple80211Scan";
    }

    void loaderFailuresGiveNoListAndOneLogLine()
    {
        QFETCH(QString, library);
        QFETCH(QString, logged);
        // Set up before the driver, so that what loading the library logs is caught as well.
        LogCapture log;
        {
            // The block ends the driver's life before the lines are counted, so a line written
            // while it is taken down would count too.
            WirelessDriver driver(hostedDriver(library));
            QVERIFY(!driver.scan());
            // An empty record will do, since no plugin is there to read it. The calls from here on
            // must all come back with a failure, and cancelAssociate(), which has nothing to
            // cancel, must simply return.
            QVERIFY(driver.associate(ScanRecord(), std::nullopt) != JoinResult::Joined);
            driver.cancelAssociate();
            QVERIFY(!driver.currentNetwork());
            QVERIFY(!driver.disconnect());
        }
        // Five calls fail or do nothing above, yet one line is allowed: the failure is reported
        // once for the driver, not once for each call.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines()[0].contains(logged), qPrintable(log.lines()[0]));
        QVERIFY2(log.lines()[0].contains(library), qPrintable(log.lines()[0]));
    }
};

// Runs with a core application only, which is enough because no test here opens a window.
QTEST_GUILESS_MAIN(TestDriverContract)
#include "test_driver_contract.moc"
