#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"

#include <QAction>
#include <QDate>
#include <functional>
#include <memory>

// Answers a confirmation after doing what another station does meanwhile.
class MeanwhileResponder : public RecordingResponder
{
public:
    std::function<void()> meanwhile;
    bool respond(quendra::Messages::Kind kind, const QString &text) override
    {
        if (kind == quendra::Messages::Kind::Confirmation && meanwhile)
            meanwhile();
        return RecordingResponder::respond(kind, text);
    }
};

// The sales program over a fresh program folder, logged in with a user of the
// chosen group, with the master-data windows on its menu; rows are arranged
// and checked through the test's own connection.
class MasterDataFixture
{
public:
    static inline const QDate Day{2026, 3, 10};

    MasterDataFixture();
    ~MasterDataFixture();

    QString unavailable() const { return folder.unavailable(); }
    QSqlDatabase db() const { return folder.db(); }

    quendra::SalesMainWindow &start(int group);
    // Triggers the menu entry and returns the window it opened (null if none).
    template <class Window> Window *open(const QString &entryName)
    {
        main->entry(entryName)->trigger();
        return main->findChild<Window *>();
    }

    // The refusal of a deletion while other rows name the record.
    static QString stillNamed(const QString &what, const QString &users);

    QVariant value(const QString &sql, const QVariantList &binds = {}) const;
    int count(const QString &sql, const QVariantList &binds = {}) const;
    int addSector(const QString &name, int distance = 1);
    int addCustomer(const QString &name, const QString &phone, int sector);
    int addCompany(const QString &name, int type, const QString &document);
    int addTable(const QString &name);
    // A closed invoice naming `value` in `column` (COD_CLT, COD_CCMP, ...).
    void addInvoiceNaming(const QString &column, int value);

    ProgramFolder folder;
    std::unique_ptr<RecordingResponder> messages;
    std::unique_ptr<quendra::SalesMainWindow> main;

private:
    int m_users = 0;
    int m_invoices = 0;
};
