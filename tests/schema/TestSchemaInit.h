/*
 * Declares the Qt Test class for schema initialization. Its private slots run in declaration
 * order, and its one data member holds the database that referenceRows shares across its data
 * rows.
 */
#pragma once

#include <QObject>
#include <memory>

namespace quendra::test {
class TestDatabase;
}

// Creation, reference rows, the administrator, idempotency, versions and
// connections of the shared database; the workstation's shift file.
class TestSchemaInit : public QObject
{
    Q_OBJECT

public:
    TestSchemaInit();
    // Defined out of line so that m_reference's unique_ptr can delete a TestDatabase, which is
    // only forward-declared here.
    ~TestSchemaInit() override;

private slots:
    void cleanupTestCase();
    void createsEveryTableColumnAndTheView();
    void referenceRows_data();
    void referenceRows();
    void defaultCustomersAndSettings();
    void administrator_data();
    void administrator();
    void existingAdministratorIsNeverChanged();
    void secondRunChangesNothing_data();
    void secondRunChangesNothing();
    void demoStaysOutOfADatabaseInUse();
    void interruptedCreationIsCompleted();
    void newerDatabaseIsRefusedUntouched_data();
    void newerDatabaseIsRefusedUntouched();
    void textAndMoneySurviveTheRoundTrip();
    void secondConnectionSeesWhatTheFirstWrote();
    void localShiftFileGetsOneRow();
    void tablesWithoutKeyGainOneAndKeepTheirRows();

private:
    // Null until referenceRows first runs, then one initialised database for all of its data rows.
    // Reset in cleanupTestCase.
    std::unique_ptr<quendra::test::TestDatabase> m_reference;
};
