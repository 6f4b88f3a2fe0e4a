#pragma once

#include <QList>
#include <QString>

class SetupData;
class UITableViewExAppDelegate;

// A column of setup_tab as the setup screens and `zorvi settings set` change it.
class SetupTabColumn
{
public:
    enum class Kind
    {
        Switch, // 0 or 1, bound as an integer
        Slider, // any real in the range, bound as a real
        Choice  // a whole number in the range, bound as an integer
    };

    // Every column, in the order the settings loader reads them.
    static const QList<SetupTabColumn> &all();
    // The column of this name; null when there is none.
    static const SetupTabColumn *named(const QString &name);

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double valueIn(const SetupData &settings) const { return m_read(settings); }

    // Whether the screens could write this value.
    bool accepts(double value) const;
    // Writes the value to every row, then loads the settings again, even when nothing was
    // written; that failure, no settings row included, goes to the delegate's receiver.
    void write(UITableViewExAppDelegate &delegate, double value) const;

private:
    SetupTabColumn(const char *name, const char *statement, Kind kind, double minimum, double maximum,
                   double (*read)(const SetupData &));

    QString m_name;
    const char *m_statement;
    Kind m_kind;
    double m_minimum;
    double m_maximum;
    double (*m_read)(const SetupData &);
};
