/*
 * Describes the audit program to the shared main window frame. It gives the title, window and
 * control names, the progress gauge figures, the twelve datasets it opens (only DAT_CMP has its
 * first flag set), no local shift file and four menus.
 */
#include "AuditProgram.h"

using namespace Qt::StringLiterals;

namespace quendra {

ProgramInfo auditProgram()
{
    return {
        .applicationTitle = u"Auditoria"_s,
        .windowName = u"TfrmMen_Aud"_s,
        .controlStem = u"Auditoria"_s,
        .gaugeMaximum = 280,
        .progressCalls = 28,
        .datasets =
            {
                {u"DAT_PMT"_s, false, false},
                {u"DAT_CMP"_s, true, false},
                {u"DAT_TRN"_s, false, false},
                {u"DAT_SCT"_s, false, false},
                {u"DAT_CLT"_s, false, false},
                {u"CLT_DTA"_s, false, false},
                {u"DAT_PDT"_s, false, false},
                {u"DAT_ACE"_s, false, false},
                {u"ACT_DTA"_s, false, false},
                {u"DAT_ACT"_s, false, false},
                {u"DAT_DVY"_s, false, false},
                {u"NCF_TIP"_s, false, false},
            },
        .localShift = LocalShiftFile::None,
        .menuCount = 4,
    };
}

} // namespace quendra
