/*
 * Follows a network from its name, security word and pass phrase to the text of a Wi-Fi QR code,
 * and on to the code as a picture and as terminal blocks. The text is first compared with literal
 * strings, then the rules for refusing a network are tried. After that the drawn codes are read
 * back, by an outside reader where there is one and module by module where the blocks are
 * concerned. Expected text and decoded text are compared separately, so a failure shows whether
 * the wording or the drawing went wrong.
 */
#include "Core/KnownNetworkEntry.h"
#include "Core/NetworkShare.h"
#include "Core/QrBlockText.h"
#include "Core/WifiShareText.h"
#include "Gui/QrCodePicture.h"
#include "Platform/QrencodeEncoder.h"
#include "support/QrReader.h"

#include <QTemporaryDir>
#include <QTest>

// Needed for the security kind to be a column in the test data.
Q_DECLARE_METATYPE(WifiShareText::Security)

namespace {

// For tests that need a network which can be shared. A refusal means the test itself is set up
// wrongly, so it ends the whole run instead of failing one row.
NetworkShare shared(const QString &ssid, const QString &security, const QString &passphrase)
{
    const auto share = NetworkShare::of({QStringLiteral("00:11:22:33:44:55"), ssid, security, {}, {}},
                                        passphrase, QrencodeEncoder());
    if (!std::holds_alternative<NetworkShare>(share))
        qFatal("the network was not shared");
    return std::get<NetworkShare>(share);
}

} // namespace

// The Wi-Fi QR code a phone joins from, built from names and pass phrases that take its syntax.
class TestWifiShare : public QObject
{
    Q_OBJECT

private slots:
    // In this syntax a semicolon ends a field and a colon follows its key, so both are escaped
    // inside values, as are the comma, the double quote and the backslash itself.
    void textEscapesTheFieldSyntax_data()
    {
        QTest::addColumn<WifiShareText::Security>("security");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("text");
        using Security = WifiShareText::Security;
        QTest::newRow("plain") << Security::Wpa << "Linden Flat"
                               << "correct horse"
                               << "WIFI:T:WPA;S:Linden Flat;P:correct horse;H:false;;";
        // Unescaped, this name would end its own field and bring in a pass phrase of its own. With
        // a backslash before each semicolon and colon it stays one value.
        QTest::newRow("field ends in the name") << Security::Wpa << "a;P:evil;;"
                                                << "x"
                                                << "WIFI:T:WPA;S:a\\;P\\:evil\\;\\;;P:x;H:false;;";
        QTest::newRow("every special character")
            << Security::Wpa << "\\;,:\""
            << "\"p\\a;s,s:"
            << "WIFI:T:WPA;S:\\\\\\;\\,\\:\\\";P:\\\"p\\\\a\\;s\\,s\\:;H:false;;";
        // A single backslash before the separator would read as an escaped semicolon and join the
        // name to the next field. Doubled, it is one literal backslash, and the semicolon after it
        // still ends the field.
        QTest::newRow("trailing backslash cannot eat the separator")
            << Security::Wpa << "net\\"
            << "pass\\"
            << "WIFI:T:WPA;S:net\\\\;P:pass\\\\;H:false;;";
        QTest::newRow("wep") << Security::Wep << "Old"
                             << "0123456789"
                             << "WIFI:T:WEP;S:Old;P:0123456789;H:false;;";
        QTest::newRow("open has no pass phrase field") << Security::Open << "Café"
                                                       << ""
                                                       << "WIFI:T:nopass;S:Café;H:false;;";
        QTest::newRow("left alone: quotes' neighbours, spaces, unicode, html")
            << Security::Wpa << "<b>'x' 東京 🏠</b>"
            << "p w"
            << "WIFI:T:WPA;S:<b>'x' 東京 🏠</b>;P:p w;H:false;;";
    }

    void textEscapesTheFieldSyntax()
    {
        QFETCH(WifiShareText::Security, security);
        QFETCH(QString, ssid);
        QFETCH(QString, passphrase);
        QFETCH(QString, text);
        QCOMPARE(WifiShareText::text(security, ssid, passphrase, false), text);
    }

    void hiddenNetworksSayIt()
    {
        QCOMPARE(
            WifiShareText::text(WifiShareText::Security::Wpa, QStringLiteral("n"), QStringLiteral("p"), true),
            QStringLiteral("WIFI:T:WPA;S:n;P:p;H:true;;"));
    }

    void onlyWhatAPassPhraseJoinsIsShared_data()
    {
        QTest::addColumn<QString>("security");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<int>("refusal");
        // Stands for "shared" in the refusal column. It is negative so that it cannot be mistaken
        // for one of the refusals, which the test takes to be 0 or more.
        constexpr int none = -1;
        QTest::newRow("wpa2") << "WPA2"
                              << "secret" << none;
        QTest::newRow("wpa3") << "WPA3"
                              << "secret" << none;
        QTest::newRow("open, without a pass phrase") << "OPEN"
                                                     << "" << none;
        QTest::newRow("secured without a pass phrase") << "WPA2"
                                                       << "" << int(NetworkShare::Refusal::NoPassphrase);
        QTest::newRow("enterprise") << "WPA2 Enterprise"
                                    << "secret" << int(NetworkShare::Refusal::NotSharable);
        // The security word is matched with its case, so the lower-case spelling is refused like
        // an unknown one.
        QTest::newRow("a word not ours") << "wpa2"
                                         << "secret" << int(NetworkShare::Refusal::NotSharable);
        // The largest QR code holds 2953 bytes in byte mode, which lower-case letters need, so
        // 3000 of them cannot fit even before the rest of the text is added.
        QTest::newRow("more than a code holds")
            << "WPA2" << QString(3000, u'x') << int(NetworkShare::Refusal::TooLong);
    }

    void onlyWhatAPassPhraseJoinsIsShared()
    {
        QFETCH(QString, security);
        QFETCH(QString, passphrase);
        QFETCH(int, refusal);
        const auto share =
            NetworkShare::of({QStringLiteral("00:11:22:33:44:55"), QStringLiteral("n"), security, {}, {}},
                             passphrase, QrencodeEncoder());
        // The result holds either a share or a refusal, so the kind is checked before the value is
        // taken out. A refused row ends here.
        if (refusal >= 0) {
            QVERIFY(std::holds_alternative<NetworkShare::Refusal>(share));
            QCOMPARE(int(std::get<NetworkShare::Refusal>(share)), refusal);
            return;
        }
        QVERIFY(std::holds_alternative<NetworkShare>(share));
        const NetworkShare &shared = std::get<NetworkShare>(share);
        // The smallest QR code is 21 modules wide, so anything less would be no real code.
        QVERIFY(shared.code.size >= 21);
        // An open network's pass phrase column, stale or not, is not handed out with it.
        QCOMPARE(shared.passphrase.isEmpty(), security == u"OPEN");
    }

    void aReaderFindsTheTextInTheCode_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("passphrase");
        QTest::newRow("plain") << "Linden Flat"
                               << "correct horse battery";
        QTest::newRow("semicolon") << "Flat;3"
                                   << "pa;ss";
        QTest::newRow("comma") << "Bob, Alice"
                               << "a,b";
        QTest::newRow("colon") << "S:P:"
                               << "P:x";
        QTest::newRow("backslash") << "C:\\net\\"
                                   << "\\\\";
        QTest::newRow("quotes") << "\"Joe's\" net"
                                << "\"quoted\"";
        QTest::newRow("all of them") << "\\;,:\""
                                     << ";,:\"\\";
        QTest::newRow("unicode") << "Café 東京"
                                 << "pässwörd";
        // The worst case for length: every character is escaped, so 32 and 63 characters become 64
        // and 126, and the whole text comes to 216.
        QTest::newRow("longest pass phrase") << QString(32, u';') << QString(63, u'\\');
    }

    void aReaderFindsTheTextInTheCode()
    {
        // The reader may be absent on a machine, in which case the test is skipped with the
        // reader's own message.
        if (!QrReader::isAvailable())
            QSKIP(QrReader::missing());
        QFETCH(QString, ssid);
        QFETCH(QString, passphrase);
        const NetworkShare share = shared(ssid, QStringLiteral("WPA2"), passphrase);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("code.png"));
        // Goes through a real file at 4 pixels a module, in a temporary directory that is removed
        // when the test returns.
        QVERIFY(QrCodePicture::image(share.code, 4).save(path));
        QCOMPARE(QrReader::decoded(path), share.text);
        // The decoded text equals the share's text by now. This also ties it to the name and pass
        // phrase, so the two cannot be wrong in the same way unnoticed.
        QCOMPARE(share.text, WifiShareText::text(WifiShareText::Security::Wpa, ssid, passphrase, false));
    }

    void blockTextIsTheCodeInItsQuietZone()
    {
        const NetworkShare share =
            shared(QStringLiteral("Linden Flat"), QStringLiteral("WPA2"), QStringLiteral("x"));
        const QrMatrix &code = share.code;
        const int zone = QrMatrix::quietZone;
        const QString plain = QrBlockText::text(code, QrBlockText::Colours::None);
        const QList<QList<bool>> modules = QrReader::modulesOfBlocks(plain);
        // The quiet zone lies on both sides of the code. With a zone of 4, a code of 25 modules
        // gives 33 columns, and 34 rows once the height is rounded up to even.
        const int side = code.size + 2 * zone;
        // An odd side leaves a light half line at the bottom.
        QCOMPARE(modules.size(), side + side % 2);
        for (int row = 0; row < modules.size(); ++row) {
            QCOMPARE(modules[row].size(), side);
            for (int column = 0; column < side; ++column) {
                // Tested before the module is looked up, so isDark is asked for positions inside
                // the code and nowhere else. Everything outside, the extra bottom row included,
                // has to be light. The column comes first in that call, while the rows come first
                // in the list.
                const bool inCode =
                    row >= zone && column >= zone && row < zone + code.size && column < zone + code.size;
                QCOMPARE(modules[row][column], inCode && code.isDark(column - zone, row - zone));
            }
        }
        // The comparison above runs everywhere. Decoding the blocks is an extra where a reader
        // exists.
        if (QrReader::isAvailable())
            QCOMPARE(QrReader::decodedBlocks(plain), share.text);
        // In colour, each line is black on white and back to the terminal's own colours at its end.
        const QStringList coloured =
            QrBlockText::text(code, QrBlockText::Colours::Terminal).split(u'\n', Qt::SkipEmptyParts);
        // Colour must not add or drop lines: the plain text has one line break for each coloured
        // line.
        QCOMPARE(coloured.size(), plain.count(u'\n'));
        for (const QString &line : coloured) {
            // 30 sets black for the text and 107 bright white behind it, whatever the terminal's
            // theme. The 0 at the end resets both, so the white does not run on past the code.
            QVERIFY(line.startsWith(QStringLiteral("\x1b[30;107m")));
            QVERIFY(line.endsWith(QStringLiteral("\x1b[0m")));
        }
    }

    void pictureModulesAreWholePixels()
    {
        const NetworkShare share = shared(QStringLiteral("n"), QStringLiteral("WPA2"), QStringLiteral("p"));
        const int side = share.code.size + 2 * QrMatrix::quietZone;
        // One pixel short of 6 per module, so the size is rounded down to 5: for a side of 33, 197
        // pixels are given and 198 would be needed.
        QCOMPARE(QrCodePicture::modulePixelsFor(share.code, side * 5 + side - 1), 5);
        // Far too little room still gives 1 pixel a module, never 0, which would leave an empty
        // picture.
        QCOMPARE(QrCodePicture::modulePixelsFor(share.code, 3), 1);
        const QImage image = QrCodePicture::image(share.code, 3);
        QCOMPARE(image.size(), QSize(side * 3, side * 3));
        // Only black and white: no smoothing at the modules' edges.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                QVERIFY2(grey == 0 || grey == 255, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                // The bands along the left and top edges, each as wide as the quiet zone at 3
                // pixels a module, have to be white throughout.
                const bool inZone = x < 3 * QrMatrix::quietZone || y < 3 * QrMatrix::quietZone;
                if (inZone)
                    QCOMPARE(grey, 255);
            }
        }
    }
};

// No widgets or pixmaps are used, and QImage works without a GUI application, so this runs with no
// display.
QTEST_GUILESS_MAIN(TestWifiShare)
#include "test_wifi_share.moc"
