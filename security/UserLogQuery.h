#pragma once

#include "frame/widgets/QueryWindow.h"

namespace quendra {

class MainWindowBase;

// "Consulta - Bitacora de Usuarios": the user log by day, user or period,
// its report and the purge of old entries.
class UserLogQuery : public QueryWindow
{
    Q_OBJECT
public:
    enum Filter { Hoy, Todos, PorUsuario, PorDia, DesdeHasta };

    explicit UserLogQuery(MainWindowBase &main, QWidget *parent = nullptr);

    QSpinBox *speUsuario() const { return numberField(); }
    QPushButton *cmdDarMantenimiento() const { return m_purge; }
    // The PDF the last report left in the report folder, if the setting asks for one.
    const QString &lastReportPdf() const { return m_lastPdf; }

public slots:
    void generateReport() override;
    void purgeOldEntries();

protected:
    void showFilterControls(int index) override;
    FilterQuery filterQuery(int index) const override;

private:
    MainWindowBase &m_main;
    QPushButton *m_purge;
    QString m_lastPdf;
};

} // namespace quendra
