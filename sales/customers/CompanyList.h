#pragma once

#include "PartyList.h"

class QComboBox;
class QLineEdit;

namespace quendra {

// "Mantenimiento - Compañias": the companies invoices are made out to, each
// with a taxpayer (RNC) or identity-card number that no other company has.
// Opened from the menu, or by an order screen that waits for the company.
class CompanyList : public PartyList
{
    Q_OBJECT
public:
    explicit CompanyList(MainWindowBase *main, QWidget *parent = nullptr);

    // From an order screen: the company window (the open one, or a new one
    // tied to its menu entry) adding a company, with the document typed when
    // one is given (documentType 1 RNC, 2 cedula). After the save `onSaved`
    // gets the company's id, unless `screen` is gone by then, and the window
    // closes. Null when the user's group may not, or the open window is in the
    // middle of another edit (the user is told).
    static CompanyList *openForOrder(SalesMainWindow &main, PartyOrigin origin,
                                     const QString &document, int documentType, QObject *screen,
                                     PartyHandback::Callback onSaved);

    QLineEdit *txtNombre;
    QComboBox *cbxTipodeDoc;
    QLineEdit *mskDocumento;

public slots:
    // The document box follows the chosen type: its mask, and emptied when
    // the type differs from the one it was typed for.
    void applyDocumentType();

protected:
    QVariantMap newRow() const override;
    bool checkRow(RecordBuffer &row) override;
    void afterWrite(const RecordBuffer &row, bool created) override;
    void editStarted() override;
    void editEnded(bool saved) override;
    void rowShown() override;

private:
    void showDocument();

    int m_lastType = 0; // the type the document box was typed for
};

} // namespace quendra
