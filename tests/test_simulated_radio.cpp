#include "Core/WirelessDriver.h"
#include "support/DelegateFixture.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

// The simulated radio: its world file, what it keeps private, how its access points answer.
class TestSimulatedRadio : public QObject
{
    Q_OBJECT

private:
    // What the plugin writes to standard error while it lives.
    class StandardErrorCapture
    {
    public:
        StandardErrorCapture()
        {
            m_file.open();
            std::fflush(stderr);
            m_saved = dup(STDERR_FILENO);
            dup2(m_file.handle(), STDERR_FILENO);
        }
        ~StandardErrorCapture() { restore(); }
        QString text()
        {
            restore();
            m_file.seek(0);
            return QString::fromUtf8(m_file.readAll());
        }

    private:
        void restore()
        {
            if (m_saved < 0)
                return;
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
        }
        QTemporaryFile m_file;
        int m_saved = -1;
    };

    static QJsonArray networks(const char *json) { return QJsonDocument::fromJson(json).array(); }

    static QJsonObject state(const DelegateFixture &fixture)
    {
        QFile file(fixture.statePath());
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void scanRecordsAreTheWorldLessItsPrivateFields()
    {
        DelegateFixture fixture;
        fixture.setWorld(networks(R"([{"BSSID": "01", "SSID_STR": "n", "VENDOR_EXTRA": [1, 2],
                                       "sim": {"passphrase": "do-not-leak", "internet": "none"}},
                                      {"RSSI": -3}])"));
        StandardErrorCapture errors;
        WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
        const QJsonArray list = driver.scan().value();
        QCOMPARE(
            list[0].toObject(),
            QJsonDocument::fromJson(R"({"BSSID": "01", "SSID_STR": "n", "VENDOR_EXTRA": [1, 2]})").object());
        QCOMPARE(list[1].toObject(), QJsonObject({{"RSSI", -3}}));
        QVERIFY(!QJsonDocument(list).toJson().contains("do-not-leak"));
        QVERIFY(errors.text().isEmpty());
    }

    void badWorldsGiveNoListOrSkipTheRecordWithOneLine_data()
    {
        QTest::addColumn<QByteArray>("world");
        QTest::addColumn<int>("listed"); // -1: no list
        QTest::addColumn<QString>("logged");
        QTest::newRow("missing file") << QByteArray() << -1 << "cannot read the world file";
        QTest::newRow("not json") << QByteArray("{\"networks\": [") << -1 << "is not a JSON object";
        QTest::newRow("json but not an object") << QByteArray("[]") << -1 << "is not a JSON object";
        QTest::newRow("scan of the wrong kind") << QByteArray(R"({"scan": 1})") << -1 << "\"scan\" must be";
        QTest::newRow("networks not a list")
            << QByteArray(R"({"networks": {}})") << -1 << "\"networks\" must be";
        QTest::newRow("record with a text signal")
            << QByteArray(R"({"networks": [{"RSSI": "-40"}, {"RSSI": -40}]})") << 1
            << "network 0 skipped, RSSI";
        QTest::newRow("record with a fractional channel")
            << QByteArray(R"({"networks": [{"CHANNEL": 6.5}, {"CHANNEL": 6}]})") << 1
            << "network 0 skipped, CHANNEL";
        QTest::newRow("record with a wrong private field")
            << QByteArray(
                   R"({"networks": [{"BSSID": "01"}, {"sim": {"internet": "satellite", "passphrase": "p4ss"}}]})")
            << 1 << "network 1 skipped, sim.internet";
        QTest::newRow("record that is not an object")
            << QByteArray(R"({"networks": [3, {}]})") << 1 << "network 0 skipped";
    }

    void badWorldsGiveNoListOrSkipTheRecordWithOneLine()
    {
        QFETCH(QByteArray, world);
        QFETCH(int, listed);
        QFETCH(QString, logged);
        DelegateFixture fixture;
        if (world.isNull())
            QFile::remove(fixture.worldPath());
        else
            fixture.setWorldText(world);
        StandardErrorCapture errors;
        std::optional<QJsonArray> list;
        {
            WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
            list = driver.scan();
        }
        QCOMPARE(list ? int(list->size()) : -1, listed);
        const QString text = errors.text();
        QCOMPARE(text.count(u'\n'), 1);
        QVERIFY2(text.contains(logged), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("p4ss")));
    }

    void associationAnswersAsTheWorldSays_data()
    {
        QTest::addColumn<QByteArray>("network");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("internet");
        QTest::newRow("open") << QByteArray(R"({"BSSID": "01"})") << QString() << 0 << "wifi";
        QTest::newRow("open, no internet")
            << QByteArray(R"({"BSSID": "01", "sim": {"internet": "none"}})") << QString() << 0 << "none";
        QTest::newRow("right pass phrase")
            << QByteArray(
                   R"({"BSSID": "01", "RSN_IE": {}, "sim": {"passphrase": "pw", "internet": "cellular"}})")
            << "pw" << 0 << "cellular";
        QTest::newRow("wrong pass phrase")
            << QByteArray(R"({"BSSID": "01", "RSN_IE": {}, "sim": {"passphrase": "pw"}})") << "PW" << -26
            << QString();
        QTest::newRow("secured without a known pass phrase")
            << QByteArray(R"({"BSSID": "01", "WEP": true})") << "anything" << -26 << QString();
        QTest::newRow("forced code") << QByteArray(R"({"BSSID": "01", "sim": {"associate": -6}})")
                                     << QString() << -6 << QString();
    }

    void associationAnswersAsTheWorldSays()
    {
        QFETCH(QByteArray, network);
        QFETCH(QString, passphrase);
        QFETCH(int, result);
        QFETCH(QString, internet);
        DelegateFixture fixture;
        fixture.setWorld({QJsonDocument::fromJson(network).object()});
        WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
        const QJsonObject scanned = driver.scan().value().at(0).toObject();
        QCOMPARE(driver.associate(scanned,
                                  passphrase.isNull() ? std::nullopt : std::optional<QString>(passphrase)),
                 result);
        QCOMPARE(state(fixture).value(QLatin1String("internet")).toString(), internet);
        QCOMPARE(state(fixture).value(QLatin1String("BSSID")).toString(),
                 result == 0 ? QStringLiteral("01") : QString());
    }

    void associationTakesItsDelayAndFailsForAGoneNetwork()
    {
        DelegateFixture fixture;
        fixture.setWorld(networks(R"([{"BSSID": "01", "sim": {"delay": 0.3}}])"));
        WirelessDriver driver(QStringLiteral(ZORVI_SIM_DRIVER));
        const QJsonObject scanned = driver.scan().value().at(0).toObject();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(driver.associate(scanned, std::nullopt), 0);
        QVERIFY(timer.elapsed() >= 300);

        fixture.setWorld(networks(R"([{"BSSID": "02"}])"));
        QVERIFY(driver.associate(scanned, std::nullopt) != 0);
        QVERIFY(state(fixture).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSimulatedRadio)
#include "test_simulated_radio.moc"
