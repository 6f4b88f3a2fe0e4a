/*
 * Feeds IioAccelerometer a temporary folder laid out like the kernel's IIO directory and checks
 * the samples it hands to its callback. ManualRunLoop takes the place of real time, so a sample is
 * due only when a test advances the clock. The constructor looks for the device, and start sets
 * the interval and the callback.
 */
#include "Platform/IioAccelerometer.h"
#include "support/ManualRunLoop.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// The accelerometer read from the kernel's sysfs files.
class TestIioAccelerometer : public QObject
{
    Q_OBJECT

private:
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private slots:
    void samplesAreScaledToGAtTheInterval()
    {
        QTemporaryDir sysfs;
        QDir(sysfs.path()).mkpath(QStringLiteral("iio:device0")); // a light sensor: no axes
        QDir(sysfs.path()).mkpath(QStringLiteral("iio:device1"));
        const QString device = sysfs.filePath(QStringLiteral("iio:device1"));
        write(device + QStringLiteral("/in_accel_x_raw"), "0\n");
        write(device + QStringLiteral("/in_accel_y_raw"), "-1000\n");
        write(device + QStringLiteral("/in_accel_z_raw"), "2000\n");
        // The scale turns a raw count into m/s², and a sample is that divided by 9.80665. So y is
        // -1000 × 0.00980665 = -9.80665, or -1 g.
        write(device + QStringLiteral("/in_accel_scale"), "0.00980665\n");
        // An axis's own scale goes before the shared one: 2000 × 0.0196133 = 39.2266 m/s², or 4 g.
        // With the shared scale z would be 2.
        write(device + QStringLiteral("/in_accel_z_scale"), "0.0196133\n");

        ManualRunLoop runLoop;
        IioAccelerometer accelerometer(runLoop, sysfs.path());
        QCOMPARE(accelerometer.device(), device);
        QList<QList<double>> samples;
        accelerometer.start(0.04, [&](double x, double y, double z) { samples.append({x, y, z}); });
        runLoop.advance(0.2);
        // One sample at the start and one after each of the 0.2 / 0.04 = 5 intervals.
        QCOMPARE(samples.size(), 6);
        QCOMPARE(samples[0][0], 0.0);
        QCOMPARE(samples[0][1], -1.0);
        QCOMPARE(samples[0][2], 4.0);
    }

    void noDeviceNoSamples()
    {
        QTemporaryDir sysfs;
        ManualRunLoop runLoop;
        IioAccelerometer accelerometer(runLoop, sysfs.path());
        int samples = 0;
        accelerometer.start(0.04, [&](double, double, double) { ++samples; });
        runLoop.advance(1);
        QCOMPARE(samples, 0);
        // With no device, start must not leave a timer behind that would wake the program for
        // nothing.
        QCOMPARE(runLoop.pendingCalls(), 0);
    }
};

QTEST_GUILESS_MAIN(TestIioAccelerometer)
#include "test_iio_accelerometer.moc"
