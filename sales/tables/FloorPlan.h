#pragma once

#include <QWidget>

namespace quendra {

// The floor of one dining zone, drawn under its twenty table buttons: a
// different floor and a few fixtures per zone, so the waiter sees at a glance
// which room is showing.
class FloorPlan : public QWidget
{
    Q_OBJECT
public:
    explicit FloorPlan(QWidget *parent = nullptr);
    void setZone(int zone);
    int zone() const { return m_zone; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_zone = 1;
};

} // namespace quendra
