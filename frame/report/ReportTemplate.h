#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace quendra {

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
    QString render(const QVariantMap &context) const;

private:
    static QString readFile(const QString &path);
    void loadPartials(const QString &text, int depth);

    QString m_path;
    QString m_source;
    QMap<QString, QString> m_partials;
};

} // namespace quendra
