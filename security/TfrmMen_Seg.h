#pragma once

#include "frame/MainWindowBase.h"

namespace quendra {

class TfrmMen_Seg : public MainWindowBase
{
    Q_OBJECT
public:
    explicit TfrmMen_Seg(QWidget *parent = nullptr);
};

} // namespace quendra
