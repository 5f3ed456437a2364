/*
 * Declares a bare MainWindowBase subclass constructed from auditProgram().
 */
#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class TfrmMen_Aud : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TfrmMen_Aud(QWidget *parent = nullptr);
};

} // namespace quendra
