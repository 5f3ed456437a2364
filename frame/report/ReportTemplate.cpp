#include "ReportTemplate.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <kainjow/mustache.hpp>

using namespace Qt::StringLiterals;
namespace mstch = kainjow::mustache;

namespace quendra {

namespace {

constexpr int MaxPartialDepth = 8;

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

QString failure(const QString &path, const std::string &detail)
{
    return u"Error en el reporte %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                               QString::fromStdString(detail));
}

} // namespace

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
    if (!QFileInfo(path).isFile())
        throw ReportError(u"No se encontro el reporte %1"_s.arg(QDir::toNativeSeparators(path)));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(u"No se pudo leer el reporte %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                                                     file.errorString()));
    return QString::fromUtf8(file.readAll());
}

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

QString ReportTemplate::render(const QVariantMap &context) const
{
    mstch::mustache tmpl{m_source.toStdString()};
    if (!tmpl.is_valid())
        throw ReportError(failure(m_path, tmpl.error_message()));
    mstch::data root = toData(context);
    for (auto it = m_partials.cbegin(); it != m_partials.cend(); ++it)
        root.set(it.key().toStdString(), mstch::data{it.value().toStdString()});
    const std::string html = tmpl.render(root);
    if (!tmpl.is_valid())
        throw ReportError(failure(m_path, tmpl.error_message()));
    return QString::fromStdString(html);
}

} // namespace quendra
