#pragma once

#include "Core/DatabaseFile.h"

#include <QList>
#include <QString>

#include <optional>

// One row of setup_tab: the user's settings. Never changed once built; a change is written to
// the database and the settings are loaded again.
class SetupData
{
public:
    // All zero: what every reader sees when there are no settings.
    SetupData() = default;
    SetupData(int AutoScanFlgy, int AutoConnectFlg, int ActionAfterConnection, double AutoScanRepeatTime,
              int ScanOnShake, double AutoConnectSignal, int AutoConnectSound, int DisplayOpenNetwork,
              int DisplaySecureNetwork, int DisplayAdHoc, int SavePassword);

    // The rows of setup_tab in the database's order; no list at all when the file cannot be read.
    static std::optional<QList<SetupData>> getInitialDataToDisplay(const DatabaseFile &databaseFile);

    int auto_scan_flg() const { return m_auto_scan_flg; }
    int auto_connect_flg() const { return m_auto_connect_flg; }
    int action_after_connection() const { return m_action_after_connection; }
    double auto_scan_repeat_time() const { return m_auto_scan_repeat_time; }
    int scan_on_shake() const { return m_scan_on_shake; }
    double auto_connect_signal() const { return m_auto_connect_signal; }
    int auto_connect_sound() const { return m_auto_connect_sound; }
    int display_open_network() const { return m_display_open_network; }
    int display_secure_network() const { return m_display_secure_network; }
    int display_ad_hoc() const { return m_display_ad_hoc; }
    int save_password_flg() const { return m_save_password_flg; }

    // The two flags that count as on when non-zero; every other flag is on only when it is 1.
    bool autoScanOn() const { return m_auto_scan_flg != 0; }
    bool autoConnectOn() const { return m_auto_connect_flg != 0; }

    // The weakest signal, in dBm, that the automatic join accepts.
    int autoConnectThreshold() const { return static_cast<int>(m_auto_connect_signal) - 100; }

private:
    void setAuto_scan_flg(int value) { m_auto_scan_flg = value; }
    void setAuto_connect_flg(int value) { m_auto_connect_flg = value; }
    void setAction_after_connection(int value) { m_action_after_connection = value; }
    void setAuto_scan_repeat_time(double value) { m_auto_scan_repeat_time = value; }
    void setScan_on_shake(int value) { m_scan_on_shake = value; }
    void setAuto_connect_signal(double value) { m_auto_connect_signal = value; }
    void setAuto_connect_sound(int value) { m_auto_connect_sound = value; }
    void setDisplay_open_network(int value) { m_display_open_network = value; }
    void setDisplay_secure_network(int value) { m_display_secure_network = value; }
    void setDisplay_ad_hoc(int value) { m_display_ad_hoc = value; }
    void setSave_password_flg(int value) { m_save_password_flg = value; }

    int m_auto_scan_flg = 0;
    int m_auto_connect_flg = 0;
    int m_action_after_connection = 0;
    double m_auto_scan_repeat_time = 0.0;
    int m_scan_on_shake = 0;
    double m_auto_connect_signal = 0.0;
    int m_auto_connect_sound = 0;
    int m_display_open_network = 0;
    int m_display_secure_network = 0;
    int m_display_ad_hoc = 0;
    int m_save_password_flg = 0;
};
