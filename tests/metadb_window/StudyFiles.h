#pragma once
// Study files made with plain SQL for the window tests that change the file
// under the window: a number of included studies, each with d, g, group
// sizes and total N; and the four result columns as the file holds them.
#include "metadb/StudyTable.h"
#include "platform/Numbers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <gtest/gtest.h>

namespace metdatatest {

// Runs statements on `file` through a plain connection of its own.
inline void execute(const QString& file, const QStringList& statements)
{
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open()) << file.toStdString();
        QSqlQuery q(db);
        for (const QString& sql : statements)
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A study database of `count` included studies named "<prefix>01" ..; their
// d grows by `step` from 0.1.
inline void makeStudyFile(const QString& file, const QString& prefix, int count, double step = 0.05)
{
    metadb::createStudyDatabase(file);
    QStringList sql{QStringLiteral("DELETE FROM data")};
    for (int i = 1; i <= count; ++i) {
        const double d = 0.1 + step * i;
        sql << QStringLiteral("INSERT INTO data (\"Study Name\", \"Year of Study\", \"Include\", \"Cohen's D\", "
                              "\"Hedges' G\", \"N 1\", \"N 2\", \"Total N\") VALUES ('%1%2', '2000', -1, %3, %3, %4, "
                              "%4, %5)")
                   .arg(prefix)
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(platform::numText(d))
                   .arg(10 + i)
                   .arg(20 + 2 * i);
    }
    execute(file, sql);
}

// Every study of `file` with its four result columns, one line each, in the
// order of the studies' names ("NULL" for an empty column).
inline QStringList resultRows(const QString& file)
{
    QStringList rows;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        EXPECT_TRUE(db.open()) << file.toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT \"Study Name\", \"Include\", \"Z Score Of d\", \"Z Score Of g\", "
                                          "\"% Of Weight (d)\", \"% Of Weight (g)\" FROM data ORDER BY \"Study "
                                          "Name\", rowid")));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 6; ++c)
                row << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
            rows << row.join(QLatin1Char(' '));
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// `PRAGMA integrity_check` of `file`, through a plain connection.
inline QString integrity(const QString& file)
{
    QString result;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                result = q.value(0).toString();
            else
                result = q.lastError().text();
            q.finish();
            db.close();
        } else {
            result = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace metdatatest
