#include "xml_writer.h"

#include "platform_error.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstring>

namespace {

// Appends text with every LF written as CR LF, the line breaks of the project file.
void append_crlf(std::string& out, const char* text, std::size_t size)
{
    const char* end = text + size;
    while (text < end) {
        const char* lf = static_cast<const char*>(std::memchr(text, '\n', static_cast<std::size_t>(end - text)));
        if (!lf) {
            out.append(text, end);
            return;
        }
        out.append(text, lf);
        out += "\r\n";
        text = lf + 1;
    }
}

// The writer of the project file's layout for the documents the model builds: a root
// element without namespaces and, below it, elements, attributes and texts only. It
// writes exactly what libxml2's formatting serializer writes, followed by the change of
// every LF to CR LF, in one pass: two-blank indentation by level, an element with a
// text child written on one line without layout, an element without children as an
// empty-element tag, the characters libxml2 escapes escaped as it does. A document with
// anything else (a DTD, comments, processing instructions, namespaces, entity
// references, CDATA) is left to libxml2.
class layout_writer {
public:
    explicit layout_writer(std::string& out) : out_(out) {}

    // false when the document holds something this writer leaves to libxml2; out is
    // then unspecified.
    bool write(xmlDocPtr doc)
    {
        xmlNodePtr root = doc->children;
        if (!root || root->next || root->type != XML_ELEMENT_NODE || doc->intSubset || doc->extSubset)
            return false;
        const char* version = doc->version ? reinterpret_cast<const char*>(doc->version) : "1.0";
        if (std::strchr(version, '"'))
            return false;
        out_ += "<?xml version=\"";
        out_ += version;
        out_ += "\" encoding=\"UTF-8\"";
        if (doc->standalone == 0)
            out_ += " standalone=\"no\"";
        else if (doc->standalone == 1)
            out_ += " standalone=\"yes\"";
        out_ += "?>\r\n";
        if (!element(root, 0, true))
            return false;
        out_ += "\r\n";
        return true;
    }

private:
    // libxml2 indents no deeper than 60 blanks.
    void indent(int level) { out_.append(static_cast<std::size_t>(std::min(level, 30) * 2), ' '); }

    static bool plain_text(xmlNodePtr n) { return n->type == XML_TEXT_NODE && n->name == xmlStringText; }

    bool element(xmlNodePtr e, int level, bool formatted)
    {
        if (e->ns || e->nsDef)
            return false;
        if (formatted && level > 0)
            indent(level);
        out_ += '<';
        out_ += reinterpret_cast<const char*>(e->name);
        for (xmlAttrPtr a = e->properties; a; a = a->next) {
            if (a->ns)
                return false;
            out_ += ' ';
            out_ += reinterpret_cast<const char*>(a->name);
            out_ += "=\"";
            for (xmlNodePtr t = a->children; t; t = t->next) {
                if (!plain_text(t))
                    return false;
                if (t->content)
                    escape(t->content, attribute_escapes);
            }
            out_ += '"';
        }
        if (!e->children) {
            out_ += "/>";
            return true;
        }
        bool child_formatted = formatted;
        for (xmlNodePtr c = e->children; c && child_formatted; c = c->next)
            if (c->type == XML_TEXT_NODE)
                child_formatted = false;
        out_ += '>';
        if (child_formatted)
            out_ += "\r\n";
        for (xmlNodePtr c = e->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) {
                if (!element(c, level + 1, child_formatted))
                    return false;
            } else if (plain_text(c)) {
                if (c->content)
                    escape(c->content, text_escapes);
            } else {
                return false;
            }
            if (child_formatted)
                out_ += "\r\n";
        }
        if (child_formatted)
            indent(level);
        out_ += "</";
        out_ += reinterpret_cast<const char*>(e->name);
        out_ += '>';
        return true;
    }

    // What libxml2 writes for the characters it escapes, in text and in attributes.
    struct escapes {
        const char* table[256] = {};
    };
    static const escapes text_escapes;
    static const escapes attribute_escapes;

    void escape(const xmlChar* text, const escapes& with)
    {
        const char* run = reinterpret_cast<const char*>(text);
        const char* c = run;
        for (; *c; ++c) {
            const char* replacement = with.table[static_cast<unsigned char>(*c)];
            if (!replacement)
                continue;
            out_.append(run, c);
            out_ += replacement;
            run = c + 1;
        }
        out_.append(run, c);
    }

    std::string& out_;
};

// A CR inside a text is written as "&#13;" (as libxml2's serializer does, which the
// fallback below uses), because a reader's line-end rule would turn a CR LF written
// as it is into an LF: so texts keep their CR LF through a save and a load, byte for
// byte. A line break in the text becomes the file's CR LF.
const layout_writer::escapes layout_writer::text_escapes = [] {
    escapes e;
    e.table[static_cast<unsigned char>('<')] = "&lt;";
    e.table[static_cast<unsigned char>('>')] = "&gt;";
    e.table[static_cast<unsigned char>('&')] = "&amp;";
    e.table[static_cast<unsigned char>('\r')] = "&#13;";
    e.table[static_cast<unsigned char>('\n')] = "\r\n";
    return e;
}();

const layout_writer::escapes layout_writer::attribute_escapes = [] {
    escapes e;
    e.table[static_cast<unsigned char>('<')] = "&lt;";
    e.table[static_cast<unsigned char>('>')] = "&gt;";
    e.table[static_cast<unsigned char>('&')] = "&amp;";
    e.table[static_cast<unsigned char>('"')] = "&quot;";
    e.table[static_cast<unsigned char>('\r')] = "&#13;";
    e.table[static_cast<unsigned char>('\n')] = "&#10;";
    e.table[static_cast<unsigned char>('\t')] = "&#9;";
    return e;
}();

} // namespace

std::string write_document(xmlDocPtr doc, std::size_t reserve)
{
    std::string text;
    text.reserve(reserve);
    if (layout_writer(text).write(doc))
        return text;
    // Anything our writer leaves out goes through libxml2's formatting serializer.
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT);
    long written = save ? xmlSaveDoc(save, doc) : -1;
    if (save)
        xmlSaveClose(save);
    text.clear();
    if (written >= 0)
        append_crlf(text, reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    if (written < 0)
        throw platform_error("The document could not be written");
    return text;
}
