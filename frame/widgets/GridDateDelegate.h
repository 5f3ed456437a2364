#pragma once

#include <QStyledItemDelegate>

namespace quendra {

// Grids show dates in the suite's short format, whichever way the engine
// returns them (a date, or ISO text from SQLite).
class GridDateDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace quendra
