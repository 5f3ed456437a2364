#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"

#include <QAction>
#include <QDate>
#include <memory>

// One invoice of a test; what a test leaves out keeps these values.
struct QueryInvoice
{
    QDate date;
    QString state = QStringLiteral("FC");
    int currency = 1; // 1 RD$, 2 US$, 3 EU$
    double usRate = 58.5;
    double euroRate = 63.25;
    double total = 0;
    double tax = 0;
    double cash = 0;
    double card = 0;
    double change = 0;
    int shift = 1;
    int customer = 1;
    int subCustomer = 1;
    int courier = 0;
    int modifiedBy = 0; // COD_USR2
    double difference = 0;
    QString number = {};
};

// A fresh program folder with VENTAS logged in as a user of the given group,
// the query windows on its menus, the report templates, a fixed clock
// (10 March 2026, 10:00) and recorded messages.
class QueryFixture
{
public:
    static inline const QDate Today = QDate(2026, 3, 10);

    QueryFixture();
    ~QueryFixture();

    QString unavailable() const { return m_folder->unavailable(); }
    ProgramFolder &folder() { return *m_folder; }
    QSqlDatabase db() const { return m_folder->db(); }
    RecordingResponder &messages() { return *m_messages; }

    quendra::SalesMainWindow &startAs(int group);
    quendra::SalesMainWindow &main() { return *m_main; }
    bool started() const { return m_main != nullptr; }
    int userId() const { return m_user; }
    // Triggers the menu entry and returns the window it opened, if any.
    template <class Window> Window *open(const QString &entryName)
    {
        const QList<Window *> before = m_main->findChildren<Window *>();
        m_main->entry(entryName)->trigger();
        settle();
        for (Window *w : m_main->findChildren<Window *>()) {
            if (!before.contains(w))
                return w;
        }
        return nullptr;
    }

    int addInvoice(const QueryInvoice &invoice);
    void addLine(int invoice, int product, int quantity, double price);
    int addProduct(const QString &name);
    int addGroup(const QString &name, const QList<int> &products);
    int addShift(const QString &name);
    int addCustomer(const QString &name, const QString &phone);
    int addSubCustomer(int customer, const QString &name);
    int addCourier(const QString &name);

    // Text of a PDF the reports wrote.
    static QString pdfText(const QString &path);
    // With QUENDRA_SHOTS set, saves a picture of the window there.
    static void shoot(QWidget *window, const QString &name);
    static void settle();

private:
    int insert(const QString &sql, const QVariantList &binds);

    std::unique_ptr<ProgramFolder> m_folder;
    std::unique_ptr<RecordingResponder> m_messages;
    std::unique_ptr<quendra::SalesMainWindow> m_main;
    int m_user = 0;
};
