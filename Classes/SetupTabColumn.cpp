/*
 * Ties each settings column to its update statement, its kind, its range and the getter that reads
 * it from SetupData. A caller finds the column by name, asks accepts about a value and stores it
 * with write, which has the delegate load the settings again. write checks no range itself, so a
 * value that may lie outside has to go through accepts first.
 */
#include "Classes/SetupTabColumn.h"

#include "Classes/UITableViewExAppDelegate.h"
#include "Core/DatabaseAccess.h"
#include "Core/StatementCatalogue.h"

#include <cmath>

SetupTabColumn::SetupTabColumn(const char *name, const char *statement, Kind kind, double minimum,
                               double maximum, double (*read)(const SetupData &))
    : m_name(QString::fromLatin1(name)), m_statement(statement), m_kind(kind), m_minimum(minimum),
      m_maximum(maximum), m_read(read)
{
}

const QList<SetupTabColumn> &SetupTabColumn::all()
{
    // Built on first use and never changed afterwards, so the pointers named returns stay valid;
    // the slots of the setup screen's controls hold on to such columns.
    static const QList<SetupTabColumn> columns{
        {"auto_scan_flg", StatementCatalogue::updateAutoScanFlg, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.auto_scan_flg()); }},
        {"auto_connect_flg", StatementCatalogue::updateAutoConnectFlg, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.auto_connect_flg()); }},
        {"action_after_connection", StatementCatalogue::updateActionAfterConnection, Kind::Choice, 0, 3,
         [](const SetupData &s) { return double(s.action_after_connection()); }},
        {"auto_scan_repeat_time", StatementCatalogue::updateAutoScanRepeatTime, Kind::Slider, 1, 60,
         [](const SetupData &s) { return s.auto_scan_repeat_time(); }},
        {"scan_on_shake", StatementCatalogue::updateScanOnShake, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.scan_on_shake()); }},
        {"auto_connect_signal", StatementCatalogue::updateAutoConnectSignal, Kind::Slider, 1, 100,
         [](const SetupData &s) { return s.auto_connect_signal(); }},
        {"auto_connect_sound", StatementCatalogue::updateAutoConnectSound, Kind::Choice, 0, 4,
         [](const SetupData &s) { return double(s.auto_connect_sound()); }},
        {"display_open_network", StatementCatalogue::updateDisplayOpenNetwork, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.display_open_network()); }},
        {"display_secure_network", StatementCatalogue::updateDisplaySecureNetwork, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.display_secure_network()); }},
        {"display_ad_hoc", StatementCatalogue::updateDisplayAdHoc, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.display_ad_hoc()); }},
        {"save_password_flg", StatementCatalogue::updateSavePasswordFlg, Kind::Switch, 0, 1,
         [](const SetupData &s) { return double(s.save_password_flg()); }},
    };
    return columns;
}

const SetupTabColumn *SetupTabColumn::named(const QString &name)
{
    for (const SetupTabColumn &column : all()) {
        if (column.m_name == name)
            return &column;
    }
    return nullptr;
}

bool SetupTabColumn::accepts(double value) const
{
    // Both ends of the range are accepted: 1 and 60 pass for auto_scan_repeat_time, 0.5 does not.
    if (!std::isfinite(value) || value < m_minimum || value > m_maximum)
        return false;
    // Only a slider may take a fraction: 2.5 is accepted for auto_scan_repeat_time but refused for
    // auto_connect_sound, though it lies between 0 and 4.
    return m_kind == Kind::Slider || value == std::trunc(value);
}

void SetupTabColumn::write(UITableViewExAppDelegate &delegate, double value) const
{
    {
        // The inner block ends this access to the file before the settings are loaded again.
        DatabaseAccess database(delegate.databaseFile());
        DatabaseStatement &updateStmt = database.prepare(m_statement);
        // The cast to int would cut 2.7 down to 2; accepts refuses such a value for a switch or a
        // choice.
        if (m_kind == Kind::Slider)
            updateStmt.bindReal(1, value);
        else
            updateStmt.bindInteger(1, int(value));
        updateStmt.execute();
        // An update that matches no row is no error in SQL, so it is made one here. isOpen is
        // asked first so that a database that is not open is not reported as an empty table.
        if (database.isOpen() && database.changedRows() == 0)
            database.fail(DatabaseError::Operation::Write, QStringLiteral("setup_tab holds no settings"));
    }
    delegate.getSetupDataFromDB();
}
