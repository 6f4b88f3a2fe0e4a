// The driver's scan list through the core: the bytes as the list a driver gives, listed by the
// delegate against known and ignored networks, then an automatic join on the same list, with a
// driver that answers every join at once and an internet that answers once the join is made.
#include "FuzzHarness.h"

#include "support/DelegateFixture.h"

namespace {

const QString knownSecured = QStringLiteral("02:00:00:00:00:01");
const QString knownLegacy = QStringLiteral("02:00:00:00:00:02");
const QString ignored = QStringLiteral("02:00:00:00:00:03");

bool listedInOrder(const SingleNetwork &before, const SingleNetwork &after)
{
    return before.network_type_flg() < after.network_type_flg() ||
           (before.network_type_flg() == after.network_type_flg() && before.RSSI() >= after.RSSI());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHarness::prepare();
    DelegateFixture fixture(NetworkService::defaultDriverLimit, QStringLiteral(ZORVI_SCAN_LIST_DRIVER));
    qputenv("ZORVI_SCAN_LIST", QFile::encodeName(FuzzHarness::writeFile(fixture.database.directory(),
                                                                        QStringLiteral("scan-list.json"),
                                                                        FuzzHarness::bytes(data, size))));
    // Every kind listed, automatic joining on at a threshold that takes almost any signal.
    fixture.database.exec(
        QStringLiteral("update setup_tab set auto_connect_flg=1, auto_connect_signal=1, display_ad_hoc=1;"
                       "insert into known_list(mac,ssid,security,password,last_login_date) values"
                       " ('%1','Home','WPA2','','2024-01-01 10:00:00'),"
                       " ('%2','Legacy','WEP','legacy passphrase','2024-01-01 10:00:00');"
                       "insert into ignore_list values ('%3','Neighbour','OPEN',NULL,'2024-01-01 10:00:00');")
            .arg(knownSecured, knownLegacy, ignored));
    fixture.store.store(knownSecured, QStringLiteral("home passphrase"));
    fixture.delegate.getSetupDataFromDB();

    const QList<SingleNetwork> listed = fixture.scan();
    for (qsizetype index = 0; index < listed.size(); ++index) {
        FuzzHarness::require(listed[index].BSSID().toUpper() != ignored,
                             "an ignored network is never listed");
        FuzzHarness::require(index == 0 || listedInOrder(listed[index - 1], listed[index]),
                             "the list goes by kind, then strongest first");
    }

    fixture.delegate.AutoConnectNetwork();
    fixture.settle();
    fixture.reachability.linkStatus = ReachabilityMonitor::ReachableViaWiFi;
    fixture.reachability.hostStatus = ReachabilityMonitor::ReachableViaWiFi;
    fixture.pass(5);
    FuzzHarness::require(!fixture.delegate.autoJoinUnderWay(), "the automatic join has ended");
    FuzzHarness::require(fixture.delegate.connectionState().mac() != ignored,
                         "an ignored network is never joined");
    return 0;
}
