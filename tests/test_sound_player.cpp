#include "Platform/CanberraSoundPlayer.h"

#include <QFile>
#include <QTest>

// The real sound player, on the sound device the test session gives it.
class TestSoundPlayer : public QObject
{
    Q_OBJECT

private slots:
    void playsTheGeneratedSoundsAndFailsQuietlyForAMissingOne()
    {
        if (!QFile::exists(qEnvironmentVariable("HOME") + QStringLiteral("/.asoundrc")))
            QSKIP("needs the test session's null sound device (scripts/with-test-session)");
        CanberraSoundPlayer player;
        for (int number = 1; number <= 4; ++number) {
            const QString path = QStringLiteral(ZORVI_SOUNDS_DIR "/alert%1.wav").arg(number);
            QVERIFY2(QFile(path).size() > 1000, qPrintable(path));
            QVERIFY2(player.play(path), qPrintable(path));
        }
        QVERIFY(!player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert5.wav")));
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
