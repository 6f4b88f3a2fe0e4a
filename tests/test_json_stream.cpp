// What JsonStream writes reads back, through a strict parser, as the values it was given: texts
// from the air with every character JSON must escape, half surrogate pairs, nested driver keys.
#include "Core/JsonStream.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>

namespace {

// Everything written to a temporary file, read back whole.
QByteArray written(const std::function<void(JsonStream &)> &write)
{
    std::FILE *file = std::tmpfile();
    {
        // The stream has a scope of its own so that it is gone before the file is read and closed.
        // The flush comes first because text may still be in a buffer, and its result is the only
        // word on a failed write.
        JsonStream json(file);
        write(json);
        if (!json.flush())
            qFatal("the temporary file refused the JSON");
    }
    // Writing left the position at the end. C also requires a repositioning or a flush between
    // writing to a stream and reading from it.
    std::rewind(file);
    QByteArray text;
    char chunk[4096];
    for (size_t read; (read = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        text.append(chunk, qsizetype(read));
    // Closing a file from tmpfile() also deletes it.
    std::fclose(file);
    return text;
}

// On bad JSON this warns with the text and returns an empty document, so the caller's own
// comparison is what fails.
QJsonDocument parsed(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON (%s): %s", qPrintable(error.errorString()), text.constData());
    return document;
}

} // namespace

class TestJsonStream : public QObject
{
    Q_OBJECT

private slots:
    // The two columns differ only for half surrogate pairs: they have no UTF-8 form, so each is
    // expected back as U+FFFD.
    void hostileTextsReadBackAsTheyWereGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        const QString quotes = QStringLiteral("\"}],{\"x\":\"\\");
        QTest::newRow("quotes and brackets that would end the value") << quotes << quotes;
        // Built unit by unit because the first is NUL: a writer that stopped at a terminator would
        // lose all the rest.
        QString controls;
        for (char16_t unit = 0; unit < 0x20; ++unit)
            controls += QChar(unit);
        controls += QChar(0x7f);
        QTest::newRow("every control character, NUL first") << controls << controls;
        const QString wide = QStringLiteral("caf\u00e9 \u2028\u2029 \u202e\u7f51 \U0001F4F6");
        QTest::newRow("two-, three- and four-byte characters") << wide << wide;
        // The writer has to look at the next unit to complete a pair, and here there is none.
        QTest::newRow("a high surrogate alone at the end")
            << QStringLiteral("net") + QChar(0xd83d) << QStringLiteral("net\ufffd");
        // The lone half must not swallow part of the pair behind it, which has to come back whole.
        QTest::newRow("a low surrogate alone, then a pair")
            << QChar(0xdc00) + QStringLiteral("\U0001F4F6") << QStringLiteral("\ufffd\U0001F4F6");
        // The second is no partner for the first, so each is replaced on its own: two marks, not
        // one.
        QTest::newRow("two high surrogates") << QString(2, QChar(0xd800)) << QStringLiteral("\ufffd\ufffd");
        QTest::newRow("empty") << QString() << QString();
    }

    void hostileTextsReadBackAsTheyWereGiven()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        // As a key and as a value, among others, so that a break in either spoils its neighbours.
        const QJsonDocument document = parsed(written([&](JsonStream &json) {
            json.beginArray();
            for (int copy = 0; copy < 2; ++copy) {
                json.beginObject();
                json.key(text);
                json.value(text);
                json.key(u"after");
                json.value(copy);
                json.endObject();
            }
            json.endArray();
        }));
        QCOMPARE(document.array().size(), 2);
        for (const QJsonValue &object : document.array()) {
            QCOMPARE(object.toObject().value(readBack).toString(), readBack);
            QVERIFY(object.toObject().contains(u"after"));
        }
    }

    void driverKeysReadBackWhole()
    {
        // The number 9007199254740993 is 2^53 + 1, which a double cannot hold: written by way of
        // one, it would come back as ...992. The empty keys and the empty list check that nesting
        // does not depend on there being content.
        const QJsonObject keys = QJsonDocument::fromJson(R"({"RSN_IE": {"version": 1, "ciphers": [2, 4],
            "weird": [null, true, false, -0.5, 1e300, 9007199254740993, "x"]}, "RSSI": -61,
            "nested": {"": {"": []}}})")
                                     .object();
        const QJsonDocument document =
            parsed(written([&](JsonStream &json) { json.value(QJsonValue(keys)); }));
        QCOMPARE(document.object(), keys);
    }

    void listsReadAsJsonWhenEmptyAndWhenLong()
    {
        // Compared byte for byte, as a parser would accept other line breaks too: one after the
        // opening bracket and one after the closing one.
        QCOMPARE(written([](JsonStream &json) {
                     json.beginArray();
                     json.endArray();
                 }),
                 QByteArray("[\n]\n"));
        // Longer than the buffer: what was written early is not lost or doubled.
        constexpr int many = 20000;
        // Each object takes more than 30 bytes, so the text runs to over 600,000 and has to leave
        // the buffer many times.
        const QJsonDocument document = parsed(written([](JsonStream &json) {
            json.beginArray();
            for (int index = 0; index < many; ++index) {
                json.beginObject();
                json.key(u"index");
                json.value(index);
                json.key(u"name");
                json.value(QStringLiteral("Network \"%1\"").arg(index));
                json.endObject();
            }
            json.endArray();
        }));
        QCOMPARE(document.array().size(), many);
        // Checking each index in turn finds a lost, doubled or misplaced object even if the total
        // is right. The default of -1 keeps a missing key from passing as index 0.
        for (int index = 0; index < many; ++index)
            QCOMPARE(document.array()[index].toObject().value(u"index").toInt(-1), index);
        QCOMPARE(document.array().last().toObject().value(u"name").toString(),
                 QStringLiteral("Network \"%1\"").arg(many - 1));
    }

    // On Linux, writes to /dev/full fail as on a full disk. This text is so short that it may sit
    // in a buffer until flush(), which therefore has to push it out and report the failure.
    void aFileThatRefusesTheWriteIsSaid()
    {
        std::FILE *full = std::fopen("/dev/full", "w");
        if (!full)
            QSKIP("no /dev/full here");
        {
            // Scoped so that the stream is destroyed while the file is still open.
            JsonStream json(full);
            json.beginArray();
            json.value(u"lost");
            json.endArray();
            QVERIFY(!json.flush());
        }
        std::fclose(full);
    }
};

QTEST_GUILESS_MAIN(TestJsonStream)
#include "test_json_stream.moc"
