#pragma once

// Every statement the application runs against its database, in one place.
namespace StatementCatalogue {

inline constexpr char selectKnownList[] = "select * from known_list";
inline constexpr char selectIgnoreList[] = "select * from ignore_list";
inline constexpr char selectKnownListByMac[] = "select * from known_list where mac=?";
inline constexpr char deleteKnownList[] = "delete from known_list Where mac=?";
inline constexpr char insertKnownListDatabaseTime[] =
    "insert into known_list(mac,ssid,security,password,last_login_date) values(?,?,?,?,DATETIME('now'))";
inline constexpr char insertKnownListLocalTime[] =
    "insert into known_list(mac,ssid,security,password,last_login_date) values(?,?,?,?,?)";
inline constexpr char deleteIgnoreList[] = "delete from ignore_list Where mac=?";
inline constexpr char insertIgnoreList[] =
    "insert into ignore_list(mac,ssid,security,password,ignore_date) values(?,?,?,?,?)";
// Empties a pass phrase an earlier version left in the file, once the Secret Service holds it.
inline constexpr char clearLegacyPassword[] = "update known_list Set password='' where mac=? and password=?";

inline constexpr char selectSetupTab[] =
    "select auto_scan_flg, auto_connect_flg, action_after_connection,auto_scan_repeat_time,scan_on_shake,"
    "auto_connect_signal,auto_connect_sound,display_open_network,display_secure_network,display_ad_hoc,"
    "save_password_flg from setup_tab";

} // namespace StatementCatalogue
