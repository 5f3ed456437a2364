/*
 * Loads a Mustache report file together with its included pieces and renders it with the kainjow
 * mustache library. load reads the main file, then loadPartials reads each "{{> name}}" piece from
 * the same folder, recursively, into m_partials; render hands these pieces to the library as
 * string data under their names. Held data is converted from QVariant once, through toData. Each
 * streamed view instead becomes a lambda section that reads its source row by row while the page
 * renders. Its count tag prints a unique placeholder that is swapped for the row count once
 * rendering has returned.
 */
#include "ReportTemplate.h"

#include "ReportError.h"
#include "ReportRowSource.h"
#include "ReportView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QUuid>
#include <kainjow/mustache.hpp>
#include <list>
#include <optional>

using namespace Qt::StringLiterals;
namespace mstch = kainjow::mustache;

namespace quendra {

namespace {

// Nesting limit for pieces. The main file is scanned at depth 0, so pieces nested up to eight
// levels load, and a ninth level throws before it is even scanned.
constexpr int MaxPartialDepth = 8;

// Converts recursively. Map keys become UTF-8 object keys and lists become repeatable lists. Only
// Bool stays boolean: numbers, dates and everything else become text through toString, and a null
// variant becomes false because its text is empty.
mstch::data toData(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        mstch::data object{mstch::data::type::object};
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.set(it.key().toStdString(), toData(it.value()));
        return object;
    }
    case QMetaType::QVariantList: {
        mstch::data list{mstch::data::type::list};
        const QVariantList items = value.toList();
        for (const QVariant &item : items)
            list.push_back(toData(item));
        return list;
    }
    case QMetaType::Bool:
        return mstch::data{value.toBool()};
    default: {
        // An empty text is false, as in the usual Mustache: a section on it is skipped.
        const QString text = value.toString();
        return text.isEmpty() ? mstch::data{false} : mstch::data{text.toStdString()};
    }
    }
}

// The text between a section's tags as the section would render it: a tag
// alone on its line takes its line break with it.
struct SectionText
{
    // Section body ready to be used as a row template.
    std::string text;
    // True when the opening tag ended its line, so the closing tag's line break must also be
    // dropped from the rendered result.
    bool standalone = false;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Example: raw "  \n<tr>x</tr>\n  " loses its leading blanks and line break (standalone), and then
// the indentation before the closing tag, giving "<tr>x</tr>\n". The final line break is kept so
// that each rendered row ends its own line.
SectionText sectionText(const std::string &raw)
{
    SectionText section{raw};
    std::string &s = section.text;
    size_t i = 0;
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size() && s[i] == '\n') {
        s.erase(0, i + 1);
        section.standalone = true;
    } else if (i + 1 < s.size() && s[i] == '\r' && s[i + 1] == '\n') {
        s.erase(0, i + 2);
        section.standalone = true;
    }
    size_t end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    if (end > 0 && s[end - 1] == '\n')
        s.erase(end);
    return section;
}

// The closing tag's line break follows the section in the outer text.
std::string closeSection(std::string out, bool standalone)
{
    // Rows joined as "<tr>a</tr>\n<tr>b</tr>\n" lose only the last break; a CRLF pair is removed
    // as a whole.
    if (standalone && !out.empty() && out.back() == '\n') {
        out.pop_back();
        if (!out.empty() && out.back() == '\r')
            out.pop_back();
    }
    return out;
}

// A view read from its source while the template renders.
struct Stream
{
    // Points into the streamed list passed to render, which outlives the rendering.
    const ReportView *view = nullptr;
    // Set by the section after it reads the source, or by rows() when a count is asked for first.
    std::optional<qint64> count;
    // Placeholder printed by the _count tag, replaced after rendering.
    std::string countToken;

    // Reads the source only to count it, and only while no count is cached; after the section has
    // listed the rows, an _empty tag costs no second read.
    qint64 rows()
    {
        if (!count) {
            qint64 n = 0;
            view->source()->forEachRow([&n](const QSqlRecord &) { ++n; });
            count = n;
        }
        return *count;
    }
};

// Message naming the report in native path form, followed by the library's or the loader's detail.
QString failure(const QString &path, const std::string &detail)
{
    return u"Error en el reporte %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                               QString::fromStdString(detail));
}

} // namespace

// Any piece that is missing or unreadable makes load throw, through readFile, before a template is
// returned.
ReportTemplate ReportTemplate::load(const QString &path)
{
    ReportTemplate t;
    t.m_path = path;
    t.m_source = readFile(path);
    t.loadPartials(t.m_source, 0);
    return t;
}

QString ReportTemplate::readFile(const QString &path)
{
    QFile file(path);
    // Checked before opening, so a missing path or a folder gets the "not found" message; an open
    // failure gets Qt's error text instead.
    if (!QFileInfo(path).isFile())
        throw ReportError(u"No se encontro el reporte %1"_s.arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(u"No se pudo leer el reporte %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                                                     file.errorString()));
    return QString::fromUtf8(file.readAll());
}

// Only names made of letters, digits, '_' and '-' are looked for. Every piece is read from the
// main file's folder. A name already loaded is skipped, so a piece that includes itself, or a
// cycle of pieces, is read once and does not recurse.
void ReportTemplate::loadPartials(const QString &text, int depth)
{
    static const QRegularExpression tag(u"\\{\\{>\\s*([A-Za-z0-9_\\-]+)\\s*\\}\\}"_s);
    if (depth > MaxPartialDepth)
        throw ReportError(failure(m_path, "demasiados niveles de partes incluidas"));
    const QString folder = QFileInfo(m_path).absolutePath();
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (m_partials.contains(name))
            continue;
        const QString piece = readFile(folder + u'/' + name + u".rav"_s);
        m_partials.insert(name, piece);
        loadPartials(piece, depth + 1);
    }
}

QString ReportTemplate::render(const QVariantMap &context, const QList<ReportView> &streamed) const
{
    // The template is parsed again on each call; a parse error is raised here with the file name.
    mstch::mustache tmpl{m_source.toStdString()};
    if (!tmpl.is_valid())
        throw ReportError(failure(m_path, tmpl.error_message()));
    mstch::data root = toData(context);
    for (auto it = m_partials.cbegin(); it != m_partials.cend(); ++it)
        root.set(it.key().toStdString(), mstch::data{it.value().toStdString()});

    // An error met inside a streamed section is stored here and raised after tmpl.render has
    // returned.
    std::string streamError;
    std::list<Stream> streams; // stable addresses for the lambdas
    // Placeholders of letters and digits pass escaping untouched.
    const std::string nonce = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    for (const ReportView &view : streamed) {
        Stream &stream = streams.emplace_back();
        stream.view = &view;
        // The trailing "X" keeps the token of view 1 from being a prefix of the token of view 10,
        // so replacing one cannot touch the other.
        stream.countToken = "QRPTCOUNT" + nonce + std::to_string(streams.size()) + "X";
        const std::string name = view.connectionName().toStdString();
        // The row template's context has root as its parent, so each row sees the parameters and
        // held views but not names from enclosing sections. The renderer argument is not used for
        // the rows.
        root.set(name, mstch::lambda2{[&root, &stream, &streamError](const std::string &raw,
                                                                     const mstch::renderer &) {
                     const SectionText section = sectionText(raw);
                     mstch::mustache rowTemplate{section.text};
                     if (!rowTemplate.is_valid()) {
                         streamError = rowTemplate.error_message();
                         return std::string();
                     }
                     std::string out;
                     qint64 count = 0;
                     stream.view->source()->forEachRow([&](const QSqlRecord &record) {
                         const mstch::data row = toData(stream.view->printedRow(record));
                         mstch::context<std::string> rowContext(&root);
                         rowContext.push(&row);
                         out += rowTemplate.render(rowContext);
                         ++count;
                     });
                     // A row template can also fail while rendering, so it is checked again after
                     // the read.
                     if (!rowTemplate.is_valid())
                         streamError = rowTemplate.error_message();
                     stream.count = count;
                     return closeSection(std::move(out), section.standalone);
                 }});
        // The tag may come before the list, when the count is not yet known, so only the
        // placeholder is printed here.
        root.set(name + "_count",
                 mstch::lambda{[&stream](const std::string &) { return stream.countToken; }});
        root.set(name + "_empty",
                 mstch::lambda2{[&stream](const std::string &raw, const mstch::renderer &render) {
                     if (stream.rows() != 0)
                         return std::string();
                     const SectionText section = sectionText(raw);
                     return closeSection(render(section.text), section.standalone);
                 }});
    }

    std::string html = tmpl.render(root);
    if (!tmpl.is_valid())
        throw ReportError(failure(m_path, tmpl.error_message()));
    if (!streamError.empty())
        throw ReportError(failure(m_path, streamError));
    // A placeholder that was printed for a view never listed triggers one counting read through
    // rows().
    for (Stream &stream : streams) {
        if (html.find(stream.countToken) == std::string::npos)
            continue;
        const std::string count = std::to_string(stream.rows());
        // The search resumes after the inserted digits. Example: a token at position 50 replaced
        // by "42" continues from 52.
        for (size_t at = html.find(stream.countToken); at != std::string::npos;
             at = html.find(stream.countToken, at + count.size()))
            html.replace(at, stream.countToken.size(), count);
    }
    return QString::fromStdString(html);
}

} // namespace quendra
