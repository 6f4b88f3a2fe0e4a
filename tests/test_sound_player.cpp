#include "Platform/CanberraSoundPlayer.h"
#include "Platform/PluginSoundPlayer.h"

#include <QElapsedTimer>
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
        CanberraSoundPlayer direct;
        // As the program has it: from its plugin.
        PluginSoundPlayer loaded({QStringLiteral(ZORVI_PLATFORM_PLUGINS)});
        for (SoundPlayer *player :
             {static_cast<SoundPlayer *>(&direct), static_cast<SoundPlayer *>(&loaded)}) {
            for (int number = 1; number <= 4; ++number) {
                const QString path = QStringLiteral(ZORVI_SOUNDS_DIR "/alert%1.wav").arg(number);
                QVERIFY2(QFile(path).size() > 1000, qPrintable(path));
                QVERIFY2(player->play(path), qPrintable(path));
            }
            QVERIFY(!player->play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert5.wav")));
        }
    }

    // The sound library's context goes with the player, while its sound may still be playing.
    void aPlayerGoesWhileItsSoundPlays()
    {
        if (!QFile::exists(qEnvironmentVariable("HOME") + QStringLiteral("/.asoundrc")))
            QSKIP("needs the test session's null sound device (scripts/with-test-session)");
        QElapsedTimer elapsed;
        elapsed.start();
        for (int round = 0; round < 10; ++round) {
            CanberraSoundPlayer player;
            QVERIFY(player.play(QStringLiteral(ZORVI_SOUNDS_DIR "/alert1.wav")));
        }
        QCOMPARE_LT(elapsed.elapsed(), 5000);
    }
};

QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
