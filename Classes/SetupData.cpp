#include "Classes/SetupData.h"

#include "Classes/SetupTabColumn.h"
#include "Core/DatabaseAccess.h"
#include "Core/StatementCatalogue.h"

#include <algorithm>
#include <cmath>

namespace {

// As the seed database has them.
constexpr double seedAutoScanRepeatTime = 30.0;
constexpr double seedAutoConnectSignal = 30.0;

// A slider's value the screens could not have written is taken back into their range, and one
// that is no number at all takes the seed's: the timers and the signal threshold are computed
// from it, and an infinity there is no time and no threshold.
double sliderValue(double stored, const char *column, double seed)
{
    if (!std::isfinite(stored))
        return seed;
    const SetupTabColumn *range = SetupTabColumn::named(QLatin1String(column));
    return std::clamp(stored, range->minimum(), range->maximum());
}

} // namespace

SetupData::SetupData(int AutoScanFlgy, int AutoConnectFlg, int ActionAfterConnection,
                     double AutoScanRepeatTime, int ScanOnShake, double AutoConnectSignal,
                     int AutoConnectSound, int DisplayOpenNetwork, int DisplaySecureNetwork, int DisplayAdHoc,
                     int SavePassword)
{
    setAuto_scan_flg(AutoScanFlgy);
    setAuto_connect_flg(AutoConnectFlg);
    setAction_after_connection(ActionAfterConnection);
    setAuto_scan_repeat_time(AutoScanRepeatTime);
    setScan_on_shake(ScanOnShake);
    setAuto_connect_signal(AutoConnectSignal);
    setAuto_connect_sound(AutoConnectSound);
    setDisplay_open_network(DisplayOpenNetwork);
    setDisplay_secure_network(DisplaySecureNetwork);
    setDisplay_ad_hoc(DisplayAdHoc);
    setSave_password_flg(SavePassword);
}

std::optional<QList<SetupData>> SetupData::getInitialDataToDisplay(const DatabaseFile &databaseFile)
{
    DatabaseAccess database(databaseFile);
    QList<SetupData> records;
    DatabaseStatement &selectStmt = database.prepare(StatementCatalogue::selectSetupTab);
    while (selectStmt.nextRow()) {
        records.append(
            SetupData(selectStmt.integer(0), selectStmt.integer(1), selectStmt.integer(2),
                      sliderValue(selectStmt.real(3), "auto_scan_repeat_time", seedAutoScanRepeatTime),
                      selectStmt.integer(4),
                      sliderValue(selectStmt.real(5), "auto_connect_signal", seedAutoConnectSignal),
                      selectStmt.integer(6), selectStmt.integer(7), selectStmt.integer(8),
                      selectStmt.integer(9), selectStmt.integer(10)));
    }
    if (!database.isOpen())
        return std::nullopt;
    return records;
}
