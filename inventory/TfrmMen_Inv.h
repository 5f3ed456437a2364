/*
 * Declares the inventory main window under its form name, built on MainWindowBase.
 */
#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class TfrmMen_Inv : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TfrmMen_Inv(QWidget *parent = nullptr);
};

} // namespace quendra
