/*
 * Builds the concrete platform objects behind the core's interfaces and hands them out as one
 * bundle. create() first settles what can be refused, the choice of driver and the world file, so
 * that the constructor has only to assemble. The constructor picks the internet check by whether
 * the chosen driver is the simulated one, and in that case also puts the simulated radio's files
 * into the environment. The services in platform()'s result stay the property of this object, so
 * it has to outlive whatever was built from them.
 */
#include "App/ApplicationServices.h"

#include "Core/BuildSettings.h"
#include "Core/DriverChoice.h"
#include "Platform/DocumentsDirectory.h"
#include "Platform/EventLoopApplicationExit.h"
#include "Platform/HttpPageViewTracker.h"
#include "Platform/IioAccelerometer.h"
#include "Platform/MemoryCredentialStore.h"
#include "Platform/PluginReachability.h"
#include "Platform/PluginSoundPlayer.h"
#include "Platform/PluginWebClient.h"
#include "Platform/SimulatedReachability.h"
#include "Platform/SystemCredentialStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The host built beside the program, else the installed one; the program itself, which hosts a
// driver too, when it was copied somewhere alone.
QString driverHostProgram()
{
    const QDir binary(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral("zorvi-driver-host");
    // The order decides: a host beside the binary wins over one in the other directory.
    // QDir::filePath resolves a relative path against the binary's directory and leaves an
    // absolute one as it is.
    for (const QString &candidate :
         {binary.filePath(name),
          QDir(binary.filePath(QString::fromUtf8(BuildSettings::hostDirectoryFromBinary))).filePath(name)}) {
        // A file without execute permission is passed over like a missing one, and the next
        // candidate gets its turn.
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    return QCoreApplication::applicationFilePath();
}

} // namespace

QStringList ApplicationServices::platformPluginDirectories(const QString &binaryDirectory)
{
    const QDir binary(binaryDirectory);
    // cleanPath folds `..` steps in the text alone, without asking the file system, so the
    // directory need not exist.
    return {binary.filePath(QStringLiteral("platform")),
            QDir::cleanPath(binary.filePath(QString::fromUtf8(BuildSettings::platformDirectoryFromBinary)))};
}

std::unique_ptr<ApplicationServices> ApplicationServices::create(const CommandLineOptions &options,
                                                                 AlertPresenter &alerts, UrlOpener &urlOpener,
                                                                 QString &error)
{
    const std::optional<DriverChoice::Choice> driver =
        DriverChoice::choose(options.driver, DriverChoice::defaultPluginDirectories(), error);
    if (!driver)
        return nullptr;
    // An empty world means that none was named and is accepted. A directory of that name is
    // refused like a missing file.
    if (!options.world.isEmpty() && !QFileInfo(options.world).isFile()) {
        error = QStringLiteral("The world file %1 does not exist.").arg(options.world);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<ApplicationServices>(
        new ApplicationServices(options, alerts, urlOpener, driver->libraryPath, driver->reason));
}

// Members are initialised in the order the class declares them, not the order written here.
// m_runLoop has to stay declared before m_accelerometer and m_analytics, and m_web before
// m_analytics, which is given *m_web.
ApplicationServices::ApplicationServices(const CommandLineOptions &options, AlertPresenter &alerts,
                                         UrlOpener &urlOpener, QString driverLibrary, QString driverReason)
    : m_credentialStore(options.keychain == CommandLineOptions::Keychain::Memory
                            ? std::unique_ptr<CredentialStore>(std::make_unique<MemoryCredentialStore>())
                            : std::unique_ptr<CredentialStore>(std::make_unique<SystemCredentialStore>(
                                  platformPluginDirectories(QCoreApplication::applicationDirPath())))),
      m_alerts(alerts), m_sounds(std::make_unique<PluginSoundPlayer>(
                            platformPluginDirectories(QCoreApplication::applicationDirPath()))),
      m_urlOpener(urlOpener), m_applicationExit(std::make_unique<EventLoopApplicationExit>()),
      m_accelerometer(std::make_unique<IioAccelerometer>(m_runLoop)),
      m_web(std::make_unique<PluginWebClient>(
          platformPluginDirectories(QCoreApplication::applicationDirPath()))),
      m_analytics(std::make_unique<HttpPageViewTracker>(QUrl(QString::fromUtf8(BuildSettings::analyticsUrl)),
                                                        m_runLoop, *m_web)),
      m_documentsDirectory(DocumentsDirectory::resolve(options.dataDirectory)),
      m_driverLibrary(std::move(driverLibrary)), m_driverReason(std::move(driverReason)),
      m_driverChosen(options.driver.isEmpty())
{
    // This reads the member because the parameter driverLibrary has been moved from by now.
    if (!DriverChoice::isSimulated(m_driverLibrary)) {
        m_reachability = std::make_unique<PluginReachability>(
            platformPluginDirectories(QCoreApplication::applicationDirPath()),
            QUrl(QString::fromUtf8(BuildSettings::probeUrl)), QString::fromUtf8(BuildSettings::probeAnswer));
        return;
    }
    // The simulated radio is told its world through the environment, as it is loaded anew for
    // every operation. Its device state goes beside a world of the user's, else into the data
    // directory beside the database; the internet check reads it from there.
    const QString world = options.world.isEmpty() ? QString() : QFileInfo(options.world).absoluteFilePath();
    // A world at /tmp/a.json keeps its state in /tmp/a.json.state.
    const QString state = world.isEmpty()
                              ? QDir(m_documentsDirectory).filePath(QStringLiteral("sim-state.json"))
                              : world + QStringLiteral(".state");
    // Both variables are set even when no world was named, so that values inherited from the
    // calling shell are replaced. Child processes get the environment as it is when they start, so
    // this has to come before the first driver operation.
    qputenv("ZORVI_SIM_WORLD", QFile::encodeName(world));
    qputenv("ZORVI_SIM_STATE", QFile::encodeName(state));
    m_reachability = std::make_unique<SimulatedReachability>(state);
}

ApplicationServices::~ApplicationServices() = default;

PlatformServices ApplicationServices::platform()
{
    const QDir binary(QCoreApplication::applicationDirPath());
    const QDir installedData(binary.filePath(QString::fromUtf8(BuildSettings::dataDirectoryFromBinary)));
    // The fields are filled by position. The documents directory and the driver library are both
    // plain strings, so exchanging them would still compile.
    return {m_runLoop,
            *m_credentialStore,
            m_alerts,
            *m_reachability,
            *m_sounds,
            m_urlOpener,
            *m_applicationExit,
            *m_accelerometer,
            *m_analytics,
            m_qrEncoder,
            *m_web,
            m_documentsDirectory,
            m_driverLibrary,
            {binary.filePath(QStringLiteral("sounds")),
             QDir::cleanPath(installedData.filePath(QStringLiteral("sounds")))},
            PlatformServices::defaultDriverLimit,
            driverHostProgram()};
}
