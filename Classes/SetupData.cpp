#include "Classes/SetupData.h"

#include "Core/DatabaseAccess.h"
#include "Core/StatementCatalogue.h"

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

std::optional<QList<SetupData>> SetupData::getInitialDataToDisplay(const QString &databasePath)
{
    DatabaseAccess database(databasePath);
    if (!database.isOpen())
        return std::nullopt;
    QList<SetupData> records;
    DatabaseStatement *selectStmt = database.tryPrepare(StatementCatalogue::selectSetupTab);
    while (selectStmt && selectStmt->nextRow()) {
        records.append(SetupData(selectStmt->integer(0), selectStmt->integer(1), selectStmt->integer(2),
                                 selectStmt->real(3), selectStmt->integer(4), selectStmt->real(5),
                                 selectStmt->integer(6), selectStmt->integer(7), selectStmt->integer(8),
                                 selectStmt->integer(9), selectStmt->integer(10)));
    }
    return records;
}
