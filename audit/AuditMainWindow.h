#pragma once

#include "frame/MainWindowBase.h"

#include <functional>

class QAction;
class QMenu;
class QTimer;

namespace quendra {

// AUDITORIA's main window: the report windows under "&Consultas", the
// adjustments under "&Consultas" > "&Ajustes" (and the hidden "&Generar" and
// "&Mantenimiento" menus), each entry admitting the groups up to its limit.
class AuditMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    // The groups each kind of entry admits.
    static constexpr int ReportGroup = 2;
    static constexpr int AdjustmentGroup = 3;
    static constexpr int TaxReportGroup = 3;

    explicit AuditMainWindow(QWidget *parent = nullptr);

    // A menu entry by its objectName ("HistoricodeFacturas1").
    QAction *entry(const QString &name) const;
    QTimer *parameterTimer() const { return m_parameterTimer; }

public slots:
    // tmrAuditoria2: the surcharge names of the parameters become the captions
    // of the surcharge columns of the open invoice windows.
    void refreshParameters();

protected:
    void buildProgramMenus() override;
    void onClosing() override;

private:
    using Opener = std::function<QWidget *()>;
    // maxGroup 0: any logged-in user.
    QAction *addEntry(QMenu *menu, const QString &name, const QString &text, int maxGroup,
                      Opener open);
    void buildQueryMenus(QMenu *queries);
    void buildAdjustmentMenus(QMenu *queries, QMenu *generate, QMenu *maintenance);
    void openEntry(QAction *entry, int maxGroup, const Opener &open);

    bool m_built = false;
    QTimer *m_parameterTimer = nullptr;
};

} // namespace quendra
