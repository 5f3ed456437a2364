/*
 * Owns a libxml2 document and frees it on destruction. Callers add elements under the root with
 * add, call prune to drop empty containers, and then take the serialized bytes.
 */
#include "XmlTree.h"

namespace quendra::ecf {

namespace {

const xmlChar *utf8(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// True when the node was removed.
bool pruneNode(xmlNodePtr node)
{
    // next is read before each recursive call because that call may free the child. Children are
    // pruned first, so a container whose only children were empty containers is removed too. A
    // text child counts as a child, so its element stays.
    xmlNodePtr child = node->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE)
            pruneNode(child);
        child = next;
    }
    if (node->children)
        return false;
    xmlUnlinkNode(node);
    xmlFreeNode(node);
    return true;
}

} // namespace

XmlTree::XmlTree(const char *rootName) : m_doc(xmlNewDoc(utf8("1.0")))
{
    xmlDocSetRootElement(m_doc, xmlNewNode(nullptr, utf8(rootName)));
}

XmlTree::~XmlTree()
{
    xmlFreeDoc(m_doc);
}

xmlNodePtr XmlTree::add(xmlNodePtr parent, const char *name)
{
    return xmlNewChild(parent, nullptr, utf8(name), nullptr);
}

void XmlTree::add(xmlNodePtr parent, const char *name, const QString &text)
{
    const QByteArray value = text.trimmed().toUtf8();
    // Text that is empty after trimming, including whitespace only, writes no element at all.
    if (value.isEmpty())
        return;
    // xmlNewTextChild escapes the text; names and addresses may hold "&" or "<".
    xmlNewTextChild(parent, nullptr, utf8(name), utf8(value.constData()));
}

void XmlTree::prune()
{
    // Only nodes below the root are pruned; the root itself is never removed.
    xmlNodePtr child = root()->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_ELEMENT_NODE)
            pruneNode(child);
        child = next;
    }
}

QByteArray XmlTree::bytes() const
{
    xmlChar *buffer = nullptr;
    int size = 0;
    // A format of 0 means no indentation is added.
    xmlDocDumpFormatMemoryEnc(m_doc, &buffer, &size, "UTF-8", 0);
    const QByteArray out(reinterpret_cast<const char *>(buffer), size);
    xmlFree(buffer);
    return out;
}

} // namespace quendra::ecf
