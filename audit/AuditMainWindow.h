#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class AuditMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    explicit AuditMainWindow(QWidget *parent = nullptr);
};

} // namespace quendra
