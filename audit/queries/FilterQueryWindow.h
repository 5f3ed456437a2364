#pragma once

#include "FilterWindowDef.h"
#include "common/AuditSql.h"
#include "common/Period.h"
#include "frame/widgets/QueryWindow.h"

class QComboBox;
class QLabel;

namespace quendra {

class MainWindowBase;

// The audit program's filter windows, all one implementation: "Ver:" picks
// "Todos", a number, a day or a range of days; "&Filtrar" runs the choice as a
// bound condition of the detail statement (the grid reads it a page at a time)
// and computes the period the report prints; "&Generar Reporte" prints the
// detail, or the summary when the window has one and the user asks for it.
class FilterQueryWindow : public QueryWindow
{
    Q_OBJECT
public:
    FilterQueryWindow(MainWindowBase &main, FilterWindowDef def, QWidget *parent = nullptr);

    const FilterWindowDef &definition() const { return m_def; }
    QSpinBox *speBuscar1() const { return numberField(); }
    QComboBox *cbxOrganizar() const { return m_organize; }
    const Period &period() const { return m_period; }
    // The statements of the choice last filtered, as the grid and the reports read them.
    auditsql::Statement detailStatement() const;
    auditsql::Statement detailReportStatement() const;
    auditsql::Statement summaryStatement() const;
    // The summary's rows, its sums in local currency (throws DbError).
    QList<QVariantMap> summaryRows() const;
    // The PDF the last report left in the report folder, if the settings ask for one.
    const QString &lastReportPdf() const { return m_lastPdf; }

public slots:
    // "&Filtrar": the period of the choice, then the rows.
    void filter();
    void generateReport() override;
    // Captions the surcharge columns with the parameters' names.
    void applySurchargeNames(const QString &first, const QString &second);

protected:
    void showFilterControls(int index) override;
    FilterQuery filterQuery(int index) const override;

private:
    struct Condition
    {
        QString sql;
        QVariantList binds;
    };
    Condition choiceCondition(int index) const;
    // The period the choice covers; none when its source holds no rows for it.
    std::optional<Period> choicePeriod(int index) const;
    const FilterChoice *choice(int index) const;
    int organizeIndex() const;
    void captionColumns();

    MainWindowBase &m_main;
    FilterWindowDef m_def;
    QComboBox *m_organize = nullptr;
    QLabel *m_organizeLabel = nullptr;
    Period m_period;
    Condition m_applied; // the choice's condition at the last "&Filtrar"
    QString m_surcharge1 = QStringLiteral("Parametro1");
    QString m_surcharge2 = QStringLiteral("Parametro2");
    QString m_lastPdf;
};

} // namespace quendra
