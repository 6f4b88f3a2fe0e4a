#pragma once

// Every statement the application runs against its database, in one place.
namespace StatementCatalogue {

inline constexpr char selectKnownList[] = "select * from known_list";
inline constexpr char selectIgnoreList[] = "select * from ignore_list";
inline constexpr char selectKnownListByMac[] = "select * from known_list where mac=?";
// The rows of the MAC texts in a JSON list, through the mac index, in the file's order.
inline constexpr char selectKnownListAmong[] =
    "select * from known_list where mac in (select value from json_each(?)) order by id";
inline constexpr char selectIgnoreListAmong[] =
    "select * from ignore_list where mac in (select value from json_each(?))";
// What a scan of many networks reads whole instead: the rows in the file's order, the mac column.
inline constexpr char selectKnownListInOrder[] = "select * from known_list order by id";
inline constexpr char selectIgnoreListMacs[] = "select mac from ignore_list";
inline constexpr char countKnownList[] = "select count(*) from known_list";
inline constexpr char countIgnoreList[] = "select count(*) from ignore_list";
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

// Naming the columns fixes their positions whatever the table's own order: auto_scan_flg is 0 and
// save_password_flg is 10. A new column belongs at the end, or the later positions shift.
inline constexpr char selectSetupTab[] =
    "select auto_scan_flg, auto_connect_flg, action_after_connection,auto_scan_repeat_time,scan_on_shake,"
    "auto_connect_signal,auto_connect_sound,display_open_network,display_secure_network,display_ad_hoc,"
    "save_password_flg from setup_tab";

// Each changes its column in every row of setup_tab.
inline constexpr char updateAutoScanFlg[] = "update setup_tab Set auto_scan_flg=?";
inline constexpr char updateAutoScanRepeatTime[] = "update setup_tab Set auto_scan_repeat_time=?";
inline constexpr char updateScanOnShake[] = "update setup_tab Set scan_on_shake=?";
inline constexpr char updateAutoConnectFlg[] = "update setup_tab Set auto_connect_flg=?";
inline constexpr char updateAutoConnectSignal[] = "update setup_tab Set auto_connect_signal=?";
inline constexpr char updateDisplayOpenNetwork[] = "update setup_tab Set display_open_network=?";
inline constexpr char updateDisplaySecureNetwork[] = "update setup_tab Set display_secure_network=?";
inline constexpr char updateDisplayAdHoc[] = "update setup_tab Set display_ad_hoc=?";
inline constexpr char updateSavePasswordFlg[] = "update setup_tab Set save_password_flg=?";
inline constexpr char updateActionAfterConnection[] = "update setup_tab Set action_after_connection=?";
inline constexpr char updateAutoConnectSound[] = "update setup_tab Set auto_connect_sound=?";

} // namespace StatementCatalogue
