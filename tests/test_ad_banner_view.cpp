#include "Gui/AdBannerView.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The banner's ad, fetched from an endpoint on loopback.
class TestAdBannerView : public QObject
{
    Q_OBJECT

private:
    // Answers every request with the given HTTP response.
    class AdServer : public QTcpServer
    {
    public:
        explicit AdServer(QByteArray response) : m_response(std::move(response))
        {
            listen(QHostAddress::LocalHost);
            connect(this, &QTcpServer::newConnection, this, [this] {
                QTcpSocket *client = nextPendingConnection();
                connect(client, &QTcpSocket::readyRead, client, [this, client] {
                    request += client->readAll();
                    client->write(m_response);
                    client->disconnectFromHost();
                });
            });
        }
        QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/ad").arg(serverPort())); }
        QByteArray request;

    private:
        QByteArray m_response;
    };

private slots:
    void anAdArrivesAsPlainText()
    {
        AdServer server(
            "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n<b>Fast fibre</b> in your street\n");
        AdBannerView banner(server.url());
        QSignalSpy received(&banner, &AdBannerView::adReceived);
        banner.loadAd(QStringLiteral("zorvi-list"));
        QVERIFY(received.wait(5000));
        QVERIFY(server.request.startsWith("GET /ad?unit=zorvi-list "));
        const QLabel *text = banner.findChild<QLabel *>();
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(text->text(), QStringLiteral("<b>Fast fibre</b> in your street"));
    }

    void failuresSayWhy_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Oops\r\n\r\nbroken");
        QTest::newRow("empty ad") << QByteArray("HTTP/1.0 200 OK\r\n\r\n");
    }

    void failuresSayWhy()
    {
        QFETCH(QByteArray, response);
        AdServer server(response);
        AdBannerView banner(server.url());
        QSignalSpy failed(&banner, &AdBannerView::adFailed);
        banner.loadAd(QStringLiteral("zorvi-list"));
        QVERIFY(failed.wait(5000));
        QVERIFY(!failed.first().first().toString().isEmpty());
    }

    void noEndpointNoAd()
    {
        AdBannerView banner{QUrl()};
        QSignalSpy failed(&banner, &AdBannerView::adFailed);
        banner.loadAd(QStringLiteral("zorvi-list"));
        QCOMPARE(failed.size(), 0); // reported from the event loop, like a real answer
        QVERIFY(failed.wait(1000));
    }
};

QTEST_MAIN(TestAdBannerView)
#include "test_ad_banner_view.moc"
