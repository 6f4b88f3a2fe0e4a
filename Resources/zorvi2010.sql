-- The database every new user starts with; it is copied into the data directory on the first run.
-- The application never creates tables, so everything it reads or writes must be here.

-- known_list and ignore_list are read by column position: keep the columns in this order.
CREATE TABLE known_list (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    mac TEXT,
    ssid TEXT,
    security TEXT,
    password TEXT,
    last_login_date TEXT
);
CREATE INDEX known_list_mac ON known_list (mac);

CREATE TABLE ignore_list (
    mac TEXT,
    ssid TEXT,
    security TEXT,
    password TEXT,
    ignore_date TEXT
);
CREATE INDEX ignore_list_mac ON ignore_list (mac);

CREATE TABLE setup_tab (
    auto_scan_flg INTEGER,
    auto_connect_flg INTEGER,
    action_after_connection INTEGER,
    auto_scan_repeat_time REAL,
    scan_on_shake INTEGER,
    auto_connect_signal REAL,
    auto_connect_sound INTEGER,
    display_open_network INTEGER,
    display_secure_network INTEGER,
    display_ad_hoc INTEGER,
    save_password_flg INTEGER
);

-- The first-run settings:
-- * the list refreshes by itself every 30 s, often enough to follow a walk through a building
--   without keeping the radio scanning all the time; a shake also refreshes it;
-- * automatic joining stays off until the user asks for it, so nothing joins a network behind a
--   new user's back; when switched on it wants at least 30 on the 1-100 scale (-70 dBm), the
--   weakest signal that still carries a usable connection;
-- * after a join no follow-up action runs, and the first sound plays, so the user notices;
-- * open and secured networks are listed, ad-hoc (device-to-device) ones are not: almost nobody
--   joins those on purpose;
-- * pass phrases are kept (in the desktop's Secret Service), so a network joined once is joined
--   again without typing.
INSERT INTO setup_tab VALUES (1, 0, 0, 30.0, 1, 30.0, 1, 1, 1, 0, 1);
