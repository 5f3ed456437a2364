/*
 * Declares a main window that is MainWindowBase with the sales program description.
 */
#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class TfrmMen_Ven : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TfrmMen_Ven(QWidget *parent = nullptr);
};

} // namespace quendra
