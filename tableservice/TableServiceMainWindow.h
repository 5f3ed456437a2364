#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class TableServiceMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TableServiceMainWindow(QWidget *parent = nullptr);
};

} // namespace quendra
