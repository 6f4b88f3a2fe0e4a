/*
 * Turns the parsed options into the services the program runs on. create() settles the driver
 * library and checks the world file before it constructs anything, so a refusal leaves the
 * environment untouched. The constructor then picks the credential store and the data directory,
 * and platform() bundles them with the run loop this object holds.
 */
#include "Core/ApplicationServices.h"

#include "Core/DriverChoice.h"
#include "Platform/DocumentsDirectory.h"
#include "Platform/MemoryCredentialStore.h"
#include "Platform/SystemCredentialStore.h"

#include <QDir>
#include <QFileInfo>

std::unique_ptr<ApplicationServices> ApplicationServices::create(const CommandLineOptions &options,
                                                                 QString &error)
{
    const std::optional<QString> driverLibrary =
        DriverChoice::libraryPath(options.driver, DriverChoice::defaultPluginDirectories(), error);
    if (!driverLibrary)
        return nullptr;
    // Checked whichever driver was chosen; an empty path passes, since no world was asked for.
    if (!options.world.isEmpty() && !QFileInfo(options.world).isFile()) {
        error = QStringLiteral("The world file %1 does not exist.").arg(options.world);
        return nullptr;
    }
    // Plain new, because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<ApplicationServices>(new ApplicationServices(options, *driverLibrary));
}

ApplicationServices::ApplicationServices(const CommandLineOptions &options, QString driverLibrary)
    : m_credentialStore(options.keychain == CommandLineOptions::Keychain::Memory
                            ? std::make_unique<MemoryCredentialStore>()
                            : std::unique_ptr<CredentialStore>(std::make_unique<SystemCredentialStore>())),
      m_documentsDirectory(DocumentsDirectory::resolve(options.dataDirectory)),
      m_driverLibrary(std::move(driverLibrary))
{
    // The simulated radio is told its world through the environment, as it is loaded anew for
    // every operation. Its device state goes beside a world of the user's, else into the data
    // directory beside the database.
    if (DriverChoice::isSimulated(m_driverLibrary)) {
        // Made absolute, so that the path still names the same file if the working directory
        // changes.
        const QString world =
            options.world.isEmpty() ? QString() : QFileInfo(options.world).absoluteFilePath();
        // Set even when no world was given, so that a value inherited from the environment does
        // not stay in force.
        qputenv("ZORVI_SIM_WORLD", QFile::encodeName(world));
        // A world at /tmp/home.json keeps its state in /tmp/home.json.state.
        qputenv("ZORVI_SIM_STATE",
                QFile::encodeName(world.isEmpty()
                                      ? QDir(m_documentsDirectory).filePath(QStringLiteral("sim-state.json"))
                                      : world + QStringLiteral(".state")));
    }
}

PlatformServices ApplicationServices::platform()
{
    return {m_runLoop, *m_credentialStore, m_documentsDirectory, m_driverLibrary};
}
