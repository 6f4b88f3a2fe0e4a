/*
 * Finds an accelerometer under the device directory and polls its files on a run loop timer,
 * passing each complete reading on in g. The device is looked up once, in start; when none is
 * found, no timer is made.
 */
#include "Platform/IioAccelerometer.h"

#include <QDir>
#include <QFile>

namespace {

constexpr double standardGravity = 9.80665;

double readNumber(const QString &path, bool &ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ok = false;
        return 0.0;
    }
    bool parsed = false;
    const double value = file.readAll().trimmed().toDouble(&parsed);
    // Only ever lowers ok, so one flag can cover all the reads of a sample and a later success
    // cannot hide an earlier failure.
    ok = ok && parsed;
    return value;
}

} // namespace

IioAccelerometer::IioAccelerometer(RunLoop &runLoop, QString deviceDirectory)
    : m_runLoop(runLoop), m_deviceDirectory(std::move(deviceDirectory))
{
}

QString IioAccelerometer::device() const
{
    const QDir devices(m_deviceDirectory);
    // Sorted by name, so the choice does not depend on directory order.
    for (const QString &name : devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir device(devices.filePath(name));
        if (device.exists(QStringLiteral("in_accel_x_raw")) &&
            device.exists(QStringLiteral("in_accel_y_raw")) &&
            device.exists(QStringLiteral("in_accel_z_raw")))
            return device.path();
    }
    return {};
}

void IioAccelerometer::start(double interval, Receiver receiver)
{
    const QString path = device();
    if (path.isEmpty())
        return;
    m_timer = m_runLoop.repeating(m_runLoop.now(), interval, [path, receiver = std::move(receiver)] {
        bool ok = true;
        // The scale turns raw counts into m/s²; some drivers give one per axis, some one for all.
        const auto scaleOf = [&](const char *axis) {
            const QString own = path + QStringLiteral("/in_accel_%1_scale").arg(QLatin1String(axis));
            return readNumber(QFile::exists(own) ? own : path + QStringLiteral("/in_accel_scale"), ok);
        };
        const auto axis = [&](const char *name) {
            // Raw count times scale gives m/s², and the division gives g: 1000 counts at a scale
            // of 0.00980665 are 9.80665 m/s², or 1 g.
            return readNumber(path + QStringLiteral("/in_accel_%1_raw").arg(QLatin1String(name)), ok) *
                   scaleOf(name) / standardGravity;
        };
        const double x = axis("x"), y = axis("y"), z = axis("z");
        // One unreadable file drops the whole sample; the next tick tries afresh.
        if (ok)
            receiver(x, y, z);
    });
}
