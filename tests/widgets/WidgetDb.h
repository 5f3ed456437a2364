#pragma once

#include <QSqlDatabase>
#include <QString>

// A private in-memory database with one small table ITM (ID_ITM, NOM_ITM,
// APL_ITM, CDL_ITM, COD_EDM) of `rows` rows named "ITEM 1" ... and the user log.
class WidgetDb
{
public:
    explicit WidgetDb(int rows = 5);
    ~WidgetDb();
    WidgetDb(const WidgetDb &) = delete;
    WidgetDb &operator=(const WidgetDb &) = delete;

    QSqlDatabase db() const { return m_db; }
    int count(const QString &sql) const;

private:
    QString m_name;
    QSqlDatabase m_db;
};
