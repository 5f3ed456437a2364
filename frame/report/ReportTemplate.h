#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace quendra {

class ReportView;

// A report file: a Mustache template of HTML. "{{> name}}" includes the shared
// piece name.rav of the same folder (a common header, a stylesheet).
class ReportTemplate
{
public:
    // Throws ReportError when the file or one of its pieces is missing or unreadable.
    static ReportTemplate load(const QString &path);

    const QString &path() const { return m_path; }
    const QString &source() const { return m_source; }

    // Fills the template: maps are objects, lists repeat sections, bools switch
    // sections, everything else is text (HTML-escaped by {{name}}). An empty
    // text counts as false, so "{{#DIR_CMP}}<br>{{DIR_CMP}}{{/DIR_CMP}}" prints
    // the line only when there is an address.
    // Throws ReportError naming the file when the template does not parse.
    //
    // A streamed view renders "{{#d_rpt_<view>}}...{{/d_rpt_<view>}}" row by
    // row as its source reads them, each row seeing the report's parameters and
    // held views (not an enclosing section); "{{d_rpt_<view>_count}}" and
    // "{{#d_rpt_<view>_empty}}" work wherever they stand (the rows are counted
    // in a read of their own when the template asks before listing them).
    // Source errors (DbError) pass through.
    QString render(const QVariantMap &context, const QList<ReportView> &streamed = {}) const;

private:
    static QString readFile(const QString &path);
    void loadPartials(const QString &text, int depth);

    QString m_path;
    QString m_source;
    QMap<QString, QString> m_partials;
};

} // namespace quendra
