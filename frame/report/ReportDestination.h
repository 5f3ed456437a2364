#pragma once

namespace quendra {

// Where a report run goes. Preview, Printer and the file kinds match the
// outputs offered to users; Pdf, Html, Rtf and Text need a file name.
enum class ReportDestination { Preview, Printer, Pdf, Html, Rtf, Text };

} // namespace quendra
