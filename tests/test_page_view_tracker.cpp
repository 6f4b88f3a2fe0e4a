/*
 * Checks on the wire what the page view tracker sends, with a small QTcpServer on loopback as the
 * endpoint. Two clocks are at work: the dispatch period is counted by a run loop that the tests
 * advance by hand, while sockets need Qt's own event loop, so a test moves the first and then
 * waits on the second.
 */
#include "Platform/HttpPageViewTracker.h"
#include "Platform/QtWebClient.h"
#include "support/LogCapture.h"
#include "support/ManualRunLoop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The page views, sent to an endpoint on loopback once per dispatch period.
class TestPageViewTracker : public QObject
{
    Q_OBJECT

private slots:
    void pageViewsGoOutOncePerDispatchPeriod()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QByteArray received;
        // A request may arrive in several pieces, so the bytes add up and the reply waits for
        // "]}", where the pages array and the body around it close.
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *client = server.nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, client, [&, client] {
                received += client->readAll();
                if (received.contains("]}")) {
                    client->write("HTTP/1.0 204 No Content\r\n\r\n");
                    client->disconnectFromHost();
                }
            });
        });
        ManualRunLoop runLoop;
        QtWebClient web;
        HttpPageViewTracker tracker(
            QUrl(QStringLiteral("http://127.0.0.1:%1/views").arg(server.serverPort())), runLoop, web);
        tracker.start(QStringLiteral("zorvi-test"), 10);
        QCOMPARE(tracker.trackPageview(QStringLiteral("/app/iphone/zorvi/3.0/ListView")), std::nullopt);
        QCOMPARE(tracker.trackPageview(QStringLiteral("/app/iphone/zorvi/3.0/HelpView")), std::nullopt);
        runLoop.advance(9.9);
        // Lets Qt deliver a request sent too early; without the wait, received would be empty just
        // because no socket event had run.
        QTest::qWait(50);
        QVERIFY(received.isEmpty());
        runLoop.advance(0.1);
        QTRY_VERIFY(received.contains("]}"));
        QVERIFY(received.startsWith("POST /views "));
        // The body starts 4 bytes past the start of the blank line.
        const QJsonObject body =
            QJsonDocument::fromJson(received.mid(received.indexOf("\r\n\r\n") + 4)).object();
        QCOMPARE(body.value(QStringLiteral("account")).toString(), QStringLiteral("zorvi-test"));
        QCOMPARE(body.value(QStringLiteral("pages")).toArray().size(), 2);
    }

    void withoutAnEndpointTheReportFails()
    {
        ManualRunLoop runLoop;
        QtWebClient web;
        HttpPageViewTracker tracker{QUrl(), runLoop, web};
        tracker.start(QStringLiteral("zorvi"), 10);
        // A value is an error here; nullopt, as above, means the view was accepted.
        QVERIFY(tracker.trackPageview(QStringLiteral("/app/iphone/zorvi/3.0/ListView")).has_value());
        QCOMPARE(runLoop.pendingCalls(), 0);
    }

    void anUnreachableEndpointIsOneLogLine()
    {
        // Listening and closing again yields a port that was free a moment ago, so connecting to
        // it is refused.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 port = closed.serverPort();
        closed.close();
        ManualRunLoop runLoop;
        QtWebClient web;
        HttpPageViewTracker tracker(QUrl(QStringLiteral("http://127.0.0.1:%1/views").arg(port)), runLoop,
                                    web);
        tracker.start(QStringLiteral("zorvi"), 10);
        tracker.trackPageview(QStringLiteral("/app/iphone/zorvi/3.0/ListView"));
        LogCapture log;
        runLoop.advance(10);
        QTRY_COMPARE(log.lines().size(), 1);
        QVERIFY(log.lines()[0].startsWith(QStringLiteral("Page views not reported")));
    }
};

QTEST_GUILESS_MAIN(TestPageViewTracker)
#include "test_page_view_tracker.moc"
