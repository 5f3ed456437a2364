#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class SalesMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    explicit SalesMainWindow(QWidget *parent = nullptr);
};

} // namespace quendra
