#pragma once

class QWidget;

namespace quendra {

// Makes each label the buddy of the field laid out after it (the next cell of
// its grid or row, the field of its form row, the field under it in a column),
// so that screen readers announce the field by its caption and Alt+letter
// reaches it. A buddy set by the window stays.
void attachLabelBuddies(QWidget *window);

} // namespace quendra
