/*
 * Places buttons on one row from the right, in order of offset. Each is as wide as its caption
 * plus 24 pixels, or its minimum width if larger, and sits at width minus its offset unless it
 * would overlap the button placed before it, in which case it moves left.
 */
#include "ButtonRow.h"

#include <QPushButton>
#include <algorithm>

namespace quendra {

void placeRightAnchored(const QList<QPair<QPushButton *, int>> &buttons, int width, int y)
{
    QList<QPair<QPushButton *, int>> byOffset = buttons;
    std::sort(byOffset.begin(), byOffset.end(),
              [](const auto &a, const auto &b) { return a.second < b.second; });
    int leftEdge = width;
    for (const auto &[button, offset] : std::as_const(byOffset)) {
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 24;
        const int w = std::max(button->minimumWidth(), needed);
        // Example: width 400, offset 150, button 120 wide, previous left edge 280: x = min(250,
        // 160) = 160.
        const int x = std::min(width - offset, leftEdge - w);
        button->setGeometry(x, y, w, button->height());
        leftEdge = x;
    }
}

} // namespace quendra
