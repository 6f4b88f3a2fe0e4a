/*
 * Runs the banner against a small HTTP server on loopback and checks what it shows, what it
 * reports and what a click opens. A test gives the server its canned responses, points the banner
 * at it, asks for an ad and waits for the received or failed signal. Links go to a recording
 * opener, so no browser starts.
 */
#include "Gui/AdBannerView.h"
#include "Platform/QtWebClient.h"
#include "support/RecordingUrlOpener.h"

#include <QBuffer>
#include <QImage>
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
    // Answers each path with its response; anything else with 404.
    class AdServer : public QTcpServer
    {
    public:
        explicit AdServer(QHash<QByteArray, QByteArray> responses) : m_responses(std::move(responses))
        {
            // No port is given, so the system picks a free one. url() has to be asked after this,
            // as it reads that port.
            listen(QHostAddress::LocalHost);
            connect(this, &QTcpServer::newConnection, this, [this] {
                QTcpSocket *client = nextPendingConnection();
                connect(client, &QTcpSocket::readyRead, client, [this, client] {
                    const QByteArray line = client->readLine();
                    client->readAll();
                    requests << line.trimmed();
                    // The path is the second word of the request line without its query: "GET
                    // /ad?unit=x HTTP/1.1" gives "/ad". The full line stays in requests, where a
                    // test can still check the query.
                    const QByteArray path = line.split(' ').value(1).split('?').first();
                    client->write(m_responses.value(path, "HTTP/1.0 404 Not Found\r\n\r\n"));
                    // The responses carry no length, so closing the connection is what tells the
                    // client that the body is complete.
                    client->disconnectFromHost();
                });
            });
        }
        QUrl url(const char *path) const
        {
            return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(QLatin1String(path)));
        }
        QByteArrayList requests;

    private:
        QHash<QByteArray, QByteArray> m_responses;
    };

    static QByteArray picture()
    {
        // At 640 pixels the picture is twice the width the banner may show, so the test of the
        // shown width fails unless it is scaled down.
        QImage image(640, 100, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");
        return "HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n\r\n" + png.data();
    }

    static QByteArray ad(const QByteArray &json)
    {
        return "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + json;
    }

private slots:
    void anAdShowsItsPictureAndOpensItsLink()
    {
        // The image is named by a path alone, so the banner has to resolve it against the address
        // of the endpoint.
        AdServer server({{"/ad", ad("{\"image\": \"/banner.png\", \"link\": \"https://example.org/offer\"}")},
                         {"/banner.png", picture()}});
        QtWebClient web;
        RecordingUrlOpener opener;
        AdBannerView banner(server.url("/ad"), web, opener);
        QSignalSpy received(&banner, &AdBannerView::adReceived);
        banner.loadAd(QStringLiteral("zorvi-list"));
        QVERIFY(received.wait(5000));
        QVERIFY(server.requests.first().startsWith("GET /ad?unit=zorvi-list "));
        QVERIFY(!banner.findChild<QLabel *>()->pixmap().isNull());
        QVERIFY(banner.findChild<QLabel *>()->pixmap().width() <= 320);
        QTest::mouseClick(&banner, Qt::LeftButton);
        QCOMPARE(opener.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/offer"))});
    }

    void failuresSayWhy_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The rows fail at different stages: the HTTP status, the parsing, the check of the link,
        // and the fetch of the picture. In the third row the picture itself is available, so only
        // the link can be the reason.
        QTest::newRow("server error") << QByteArray("HTTP/1.0 500 Oops\r\n\r\n");
        QTest::newRow("not json") << ad("<html>");
        QTest::newRow("a link that is not a web address")
            << ad("{\"image\": \"/banner.png\", \"link\": \"file:///etc/passwd\"}");
        QTest::newRow("a picture that is not one")
            << ad("{\"image\": \"/missing.png\", \"link\": \"https://example.org/\"}");
    }

    void failuresSayWhy()
    {
        QFETCH(QByteArray, answer);
        AdServer server({{"/ad", answer}, {"/banner.png", picture()}});
        QtWebClient web;
        RecordingUrlOpener opener;
        AdBannerView banner(server.url("/ad"), web, opener);
        QSignalSpy failed(&banner, &AdBannerView::adFailed);
        banner.loadAd(QStringLiteral("zorvi-list"));
        QVERIFY(failed.wait(5000));
        QVERIFY(!failed.first().first().toString().isEmpty());
        // After a failure the banner must hold no link, so the click opens nothing.
        QTest::mouseClick(&banner, Qt::LeftButton);
        QVERIFY(opener.opened.isEmpty());
    }

    void noEndpointNoAd()
    {
        QtWebClient web;
        RecordingUrlOpener opener;
        AdBannerView banner{QUrl(), web, opener};
        QSignalSpy failed(&banner, &AdBannerView::adFailed);
        banner.loadAd(QStringLiteral("zorvi-list"));
        QCOMPARE(failed.size(), 0); // reported from the event loop, like a real answer
        QVERIFY(failed.wait(1000));
    }
};

QTEST_MAIN(TestAdBannerView)
#include "test_ad_banner_view.moc"
