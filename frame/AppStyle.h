#pragma once

#include <QPixmap>

class QApplication;

namespace quendra {

// One look for all six programs: readable type and finger-sized controls.
class AppStyle
{
public:
    static void apply(QApplication &app);
    // The suite's mark: a plate with a "Q", drawn rather than shipped as a file.
    static QPixmap logo(int size);
    static QPixmap banner(const QSize &size);
};

} // namespace quendra
