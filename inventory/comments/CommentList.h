#pragma once

#include "frame/widgets/MaintenanceList.h"

class QPushButton;

namespace quendra {

class MainWindowBase;

// "Mantenimiento - Comentarios": the comments sale lines can carry.
class CommentList : public MaintenanceList
{
    Q_OBJECT
public:
    explicit CommentList(MainWindowBase *main, QWidget *parent = nullptr);

    QPushButton *cmdActualizar() const { return m_update; }

public slots:
    void editCurrent();

private:
    MainWindowBase *m_main;
    QPushButton *m_update;
};

} // namespace quendra
