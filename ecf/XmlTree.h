#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

namespace quendra::ecf {

// A document built element by element in schema order. Texts that are empty
// are not written, and containers left without children are removed before
// the document is signed or saved, so no element is ever empty.
class XmlTree
{
public:
    explicit XmlTree(const char *rootName);
    ~XmlTree();
    XmlTree(const XmlTree &) = delete;
    XmlTree &operator=(const XmlTree &) = delete;

    xmlDocPtr doc() const { return m_doc; }
    xmlNodePtr root() const { return xmlDocGetRootElement(m_doc); }

    static xmlNodePtr add(xmlNodePtr parent, const char *name);
    static void add(xmlNodePtr parent, const char *name, const QString &text);
    // Drops every element below the root that has neither text nor children.
    void prune();
    // UTF-8 with its declaration, unindented: the signed bytes are the stored bytes.
    QByteArray bytes() const;

private:
    xmlDocPtr m_doc;
};

} // namespace quendra::ecf
