#pragma once

#include <QList>
#include <QPair>

class QPushButton;

namespace quendra {

// Buttons anchored to the right edge at their offsets, as the windows lay them
// out, widened to their captions at the touch font and never overlapping.
void placeRightAnchored(const QList<QPair<QPushButton *, int>> &buttons, int width, int y);

} // namespace quendra
