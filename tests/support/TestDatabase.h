#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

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
    // The rows of the query on any file, as far as SQLite can read them; what stopped it in
    // `error`, left alone when nothing did.
    static QList<QVariantList> readableRows(const QString &path, const QString &sql,
                                            QString *error = nullptr);
    QByteArray fileBytes() const;
    // Holds the file locked against readers and writers, as another Zorvi committing does for
    // a moment, until the handle goes.
    std::shared_ptr<void> exclusiveLock() const;
    void replaceBytes(const QByteArray &bytes) const;
    // Garbage over the table's first page; the header and every other page stay sound.
    void overwritePageOf(const QString &table) const;
    // Pages count from 1, the header's.
    void overwritePage(qint64 page) const;

private:
    QTemporaryDir m_directory;
};
