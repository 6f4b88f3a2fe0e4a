// The database loaders: the bytes as the database file, then the settings and the known and
// ignored networks read as the window and the automatic join read them, once the start-up check
// has moved a damaged file aside, or left one it cannot look at.
#include "FuzzHarness.h"

#include "Classes/SetupData.h"
#include "Classes/SetupTabColumn.h"
#include "Core/DatabaseRepair.h"
#include "Core/SavedNetworks.h"
#include "support/FakeCredentialStore.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cmath>

namespace {

// The screens' sliders and the timers built on them take the value as it is.
void requireWithinRange(double value, const char *column)
{
    const SetupTabColumn *range = SetupTabColumn::named(QLatin1String(column));
    FuzzHarness::require(std::isfinite(value) && value >= range->minimum() && value <= range->maximum(),
                         "a slider's setting is within the slider's range");
}

// What SQLite reads from a damaged file may change from one read to the next.
bool isSound(const QString &path)
{
    sqlite3 *database = nullptr;
    sqlite3_stmt *check = nullptr;
    const bool sound =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(database, "pragma integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW &&
        qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    sqlite3_close(database);
    return sound;
}

// The loaders each read the file their own way; they must agree on which networks it holds.
void requireLoadersAgree(const QString &path)
{
    for (const SetupData &settings :
         SetupData::getInitialDataToDisplay(DatabaseFile(path, [](const DatabaseError &) {
         })).value_or(QList<SetupData>())) {
        requireWithinRange(settings.auto_scan_repeat_time(), "auto_scan_repeat_time");
        requireWithinRange(settings.auto_connect_signal(), "auto_connect_signal");
    }
    const bool sound = isSound(path);
    FakeCredentialStore store;
    SavedNetworks saved(DatabaseFile(path, [](const DatabaseError &) {}), store);
    QSet<QString> knownMacs;
    for (const KnownNetworkEntry &entry : saved.knownEntries())
        knownMacs.insert(entry.mac);
    QSet<QString> listedMacs;
    for (const ListedNetworkEntry &entry : saved.knownListing())
        listedMacs.insert(entry.mac);
    FuzzHarness::require(!sound || (knownMacs == saved.knownMacs() && listedMacs == knownMacs),
                         "the known networks are the same to every loader");
    QSet<QString> ignoredMacs;
    for (const ListedNetworkEntry &entry : saved.ignoredEntries())
        ignoredMacs.insert(entry.mac);
    FuzzHarness::require(!sound || ignoredMacs == saved.ignoredMacs(),
                         "the ignored networks are the same to every loader");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzHarness::prepare();
    const QTemporaryDir directory;
    const QByteArray bytes = FuzzHarness::bytes(data, size);
    const QString path = FuzzHarness::writeFile(directory.path(), QStringLiteral("zorvi2010.sqlite"), bytes);

    const std::optional<DatabaseRepair::MovedAside> movedAside =
        DatabaseRepair(DatabaseFile(path, [](const DatabaseError &) {}), QStringLiteral(":/zorvi2010.sqlite"))
            .check(QDateTime::fromSecsSinceEpoch(0));
    if (movedAside) {
        QFile original(movedAside->movedTo);
        FuzzHarness::require(original.open(QIODevice::ReadOnly) && original.readAll() == bytes,
                             "a damaged file is kept byte for byte beside the fresh one");
        FuzzHarness::require(isSound(path), "the fresh file that takes a damaged one's place is sound");
    }
    requireLoadersAgree(path);
    return 0;
}
