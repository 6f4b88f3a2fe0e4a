#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

// A documents directory of its own holding a fresh copy of the seed database, with direct
// SQL access for setting up and checking rows behind the application's back.
class TestDatabase
{
public:
    TestDatabase();

    QString directory() const { return m_directory.path(); }
    QString path() const;

    void exec(const QString &sql) const;
    // Every row of the query, each column as text, integer, real or a null QVariant.
    QList<QVariantList> rows(const QString &sql) const;
    QByteArray fileBytes() const;

private:
    QTemporaryDir m_directory;
};
