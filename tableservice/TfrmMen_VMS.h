/*
 * A MainWindowBase frame configured solely by the table-service program description.
 */
#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class TfrmMen_VMS : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TfrmMen_VMS(QWidget *parent = nullptr);
};

} // namespace quendra
