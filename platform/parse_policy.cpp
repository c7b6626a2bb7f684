#include "parse_policy.h"

#include "platform_error.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace {

// ---- layout blanks -------------------------------------------------------------------

bool whitespace_only(const char* s, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n')
            return false;
    return true;
}

bool whitespace_only(const xmlChar* s)
{
    if (!s)
        return true;
    for (; *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n')
            return false;
    return true;
}

// Whether the whitespace-only texts of element are layout: they stand between
// elements, or alone in an element. Blanks beside an entity reference or a CDATA
// section, or in an element holding other text, are part of the text.
bool blanks_are_layout(xmlNodePtr element)
{
    bool layout = true;
    for (xmlNodePtr c = element->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            return true;
        if (c->type == XML_ENTITY_REF_NODE || c->type == XML_CDATA_SECTION_NODE ||
            (c->type == XML_TEXT_NODE && !whitespace_only(c->content)))
            layout = false;
    }
    return layout;
}

// libxml2 tells layout from text by what stands around a run of blanks: it offers a
// run as ignorable when it follows no text and comes before a tag or a raw CR (which it
// takes for the start of a line break before a tag), and always in an element its DTD
// declares to hold elements only. But such a run may as well belong to a text: one
// whose first line is blank ("  \r\n  Second line"), or one with a reference, a CDATA
// section or a comment next to the run. Only a run that follows an element or the
// start tag, and comes before a start or end tag, is left out here: layout, by the rule
// of strip_blank_text. Every other run is kept as text, and strip_blank_text drops it
// afterwards if it was layout after all. Keeping every run would cost a text node per
// line of layout in the parse.
void ignorable_or_text(void* context, const xmlChar* text, int size)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    const xmlParserInputPtr input = ctxt->input;
    const xmlNodePtr last = ctxt->node ? ctxt->node->last : nullptr;
    bool layout = !last || last->type == XML_ELEMENT_NODE;
    if (layout) {
        const xmlChar* next = input ? input->cur : nullptr;
        layout = next && input->end - next >= 2 && next[0] == '<' && next[1] != '!' && next[1] != '?';
    }
    if (!layout)
        xmlSAX2Characters(context, text, size);
}

// The deepest nesting of elements a document may have, the root at depth 1: the depth
// libxml2 allows when its size limits are on. A deeper tree would exhaust the stack of
// recursive consumers such as the XSLT processor.
constexpr int deepest_element = 257;

// Loading keeps no layout text: remove the whitespace-only text nodes that are layout.
// Returns an element nested deeper than deepest_element, or null.
xmlNodePtr strip_blank_text(xmlNodePtr root)
{
    std::vector<std::pair<xmlNodePtr, int>> pending{{root, 0}};
    while (!pending.empty()) {
        const auto [n, depth] = pending.back();
        pending.pop_back();
        if (depth > deepest_element)
            return n;
        const bool layout = blanks_are_layout(n);
        for (xmlNodePtr c = n->children; c;) {
            xmlNodePtr next = c->next;
            if (layout && c->type == XML_TEXT_NODE && whitespace_only(c->content)) {
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            } else if (c->type == XML_ELEMENT_NODE) {
                pending.emplace_back(c, depth + 1);
            }
            c = next;
        }
    }
    return nullptr;
}

// ---- the entity bound ----------------------------------------------------------------

// Entity references of a document whose DTD declares entities. libxml2 keeps them as
// reference nodes and expands them whenever a value is asked for; expanding many
// references in one attribute that way costs time quadratic in the expansion. So the
// load counts what every reference expands to, refuses a document whose references
// together expand beyond a bound in proportion to the file, and gives every attribute
// that holds references its expanded text as one text node, made once, in linear time.
class entity_expansion {
public:
    entity_expansion(xmlDocPtr doc, std::size_t file_size) : doc_(doc), limit_(5 * file_size + 1000000) {}

    std::size_t limit() const { return limit_; }

    // Counts the references below root and flattens the attributes that hold any.
    // Returns the reference at which the expansion passed the limit, or null.
    xmlNodePtr apply(xmlNodePtr root)
    {
        std::vector<xmlNodePtr> pending{root};
        while (!pending.empty()) {
            xmlNodePtr n = pending.back();
            pending.pop_back();
            if (n->type == XML_ELEMENT_NODE)
                for (xmlAttrPtr a = n->properties; a; a = a->next)
                    if (xmlNodePtr over = flatten(a))
                        return over;
            for (xmlNodePtr c = n->children; c; c = c->next) {
                if (c->type == XML_ENTITY_REF_NODE) {
                    if (add(size_of_reference(c, 0)))
                        return c;
                } else if (c->type == XML_ELEMENT_NODE) {
                    pending.push_back(c);
                }
            }
        }
        return nullptr;
    }

private:
    // Adds to the total; true when it passed the limit.
    bool add(std::size_t size)
    {
        total_ = size > limit_ ? limit_ + 1 : std::min(total_ + size, limit_ + 1);
        return total_ > limit_;
    }

    std::size_t size_of_list(xmlNodePtr list, int depth)
    {
        std::size_t size = 0;
        for (xmlNodePtr n = list; n && size <= limit_; n = n->next) {
            switch (n->type) {
            case XML_ENTITY_REF_NODE:
                size += size_of_reference(n, depth);
                break;
            case XML_ELEMENT_NODE:
                for (xmlAttrPtr a = n->properties; a; a = a->next)
                    size += size_of_list(a->children, depth);
                size += size_of_list(n->children, depth);
                break;
            default:
                if (n->content)
                    size += static_cast<std::size_t>(xmlStrlen(n->content));
            }
        }
        return std::min(size, limit_ + 1);
    }

    std::size_t size_of_reference(xmlNodePtr reference, int depth)
    {
        xmlEntityPtr entity = xmlGetDocEntity(doc_, reference->name);
        if (!entity)
            return 0;
        auto known = sizes_.find(entity);
        if (known != sizes_.end())
            return known->second;
        // Deeper than libxml2 lets entities nest: count it as too much.
        std::size_t size = limit_ + 1;
        if (depth < 40)
            size = entity->children ? size_of_list(entity->children, depth + 1)
                                    : static_cast<std::size_t>(xmlStrlen(entity->content));
        sizes_.emplace(entity, size);
        return size;
    }

    // The text of an attribute's children, references expanded, appended to out.
    void append_text(std::string& out, xmlNodePtr list, int depth)
    {
        for (xmlNodePtr n = list; n; n = n->next) {
            if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
                if (n->content)
                    out += reinterpret_cast<const char*>(n->content);
            } else if (n->type == XML_ENTITY_REF_NODE && depth < 40) {
                if (xmlEntityPtr entity = xmlGetDocEntity(doc_, n->name))
                    append_text(out, entity->children, depth + 1);
            }
        }
    }

    xmlNodePtr flatten(xmlAttrPtr attribute)
    {
        bool references = false;
        for (xmlNodePtr c = attribute->children; c; c = c->next)
            if (c->type == XML_ENTITY_REF_NODE) {
                references = true;
                if (add(size_of_reference(c, 0)))
                    return attribute->parent;
            }
        if (!references)
            return nullptr;
        std::string value;
        append_text(value, attribute->children, 0);
        xmlFreeNodeList(attribute->children);
        xmlNodePtr text = xmlNewDocTextLen(doc_, reinterpret_cast<const xmlChar*>(value.data()),
                                           static_cast<int>(value.size()));
        text->parent = reinterpret_cast<xmlNodePtr>(attribute);
        attribute->children = text;
        attribute->last = text;
        return nullptr;
    }

    xmlDocPtr doc_;
    std::size_t limit_;
    std::size_t total_ = 0;
    std::unordered_map<xmlEntityPtr, std::size_t> sizes_;
};

bool declares_entities(xmlDocPtr doc)
{
    return doc->intSubset && (doc->intSubset->entities || doc->intSubset->pentities);
}

// ---- the parse report ----------------------------------------------------------------

// What a parse reports: the first error (it names the cause, later ones its
// consequences), and whether the document declared an entity.
struct parse_report {
    bool seen = false;
    int line = 0;
    std::string message;
    bool entity_declared = false;
};

void keep_first_error(void* context, xmlErrorPtr error)
{
    auto* first = static_cast<parse_report*>(context);
    if (first->seen || !error || error->level < XML_ERR_ERROR)
        return;
    // A prefix that no declaration binds stays in the node's name, which is matched as
    // written: nothing is lost or misread.
    if (error->domain == XML_FROM_NAMESPACE && error->code == XML_NS_ERR_UNDEFINED_NAMESPACE)
        return;
    first->seen = true;
    first->line = error->line;
    first->message = error->message ? error->message : "";
}

// The parse without libxml2's size limits stops at the first entity declaration: with
// those limits off, libxml2 no longer checks what entities expand to, so a document
// that declares any is parsed again with every limit on.
void stop_at_entity_declaration(void* context, const xmlChar* name, int type, const xmlChar* public_id,
                                const xmlChar* system_id, xmlChar* content)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    xmlSAX2EntityDecl(context, name, type, public_id, system_id, content);
    if (ctxt->options & XML_PARSE_HUGE) {
        static_cast<parse_report*>(ctxt->_private)->entity_declared = true;
        xmlStopParser(ctxt);
    }
}

std::string trim_right(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

// ---- NUL characters ------------------------------------------------------------------

// Finds the first NUL character in the bytes of a file, given piece by piece, and the
// line it stands on (the lines libxml2 counts: LF ends a line). In UTF-16 and UCS-4,
// told by the first bytes as libxml2 tells them, a NUL is a whole code unit of zeros.
class nul_scan {
public:
    // head: the first bytes of the file, as many as there are up to four.
    nul_scan(const char* head, std::size_t size)
    {
        const auto starts = [&](const char* bytes, std::size_t n) {
            return size >= n && std::memcmp(head, bytes, n) == 0;
        };
        if (starts("\0\0\0<", 4) || starts("<\0\0\0", 4) || starts("\0\0<\0", 4) || starts("\0<\0\0", 4)) {
            unit_ = 4;
            value_byte_ = static_cast<int>(std::find(head, head + 4, '<') - head);
        } else if (starts("\xff\xfe", 2) || starts("<\0?\0", 4)) {
            unit_ = 2;
            value_byte_ = 0;
        } else if (starts("\xfe\xff", 2) || starts("\0<\0?", 4)) {
            unit_ = 2;
            value_byte_ = 1;
        }
    }

    // Scans the next size bytes; true once a NUL has been found. Lines are counted
    // when count_lines is set, which one scan sets for all its pieces or for none.
    bool feed(const char* data, std::size_t size, bool count_lines)
    {
        if (found_)
            return true;
        if (unit_ == 1) {
            const void* nul = std::memchr(data, '\0', size);
            const std::size_t before = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : size;
            if (count_lines)
                lines_ += static_cast<std::size_t>(std::count(data, data + before, '\n'));
            at_ += before;
            found_ = nul != nullptr;
            return found_;
        }
        for (std::size_t i = 0; i < size; ++i, ++at_) {
            const int place = static_cast<int>(at_ % static_cast<unsigned>(unit_));
            const auto byte = static_cast<unsigned char>(data[i]);
            if (place == 0)
                unit_zeros_ = unit_lf_ = true;
            if (byte != (place == value_byte_ ? '\n' : 0))
                unit_lf_ = false;
            if (byte != 0)
                unit_zeros_ = false;
            if (place == unit_ - 1) {
                if (unit_zeros_) {
                    found_ = true;
                    at_ -= static_cast<std::size_t>(unit_ - 1);
                    return true;
                }
                if (unit_lf_ && count_lines)
                    ++lines_;
            }
        }
        return false;
    }

    bool found() const { return found_; }
    // The line of the NUL found, counting from 1.
    std::size_t line() const { return lines_ + 1; }
    // The offset of the NUL found in the file.
    std::size_t offset() const { return at_; }

private:
    int unit_ = 1;
    int value_byte_ = 0;
    std::size_t at_ = 0;
    std::size_t lines_ = 0;
    bool found_ = false;
    bool unit_zeros_ = false;
    bool unit_lf_ = false;
};

std::string nul_message(const std::string& name, std::size_t line)
{
    return name + ", line " + std::to_string(line) + ": Char 0x0 out of allowed range";
}

// ---- the parse -----------------------------------------------------------------------

// The file that libxml2 reads through read_piece: each piece is scanned for a NUL
// character as it goes by, so the file is read once. Lines are counted only once a
// NUL has been found, by reading up to it again.
struct file_input {
    int fd;
    nul_scan nul;
    off_t at = 0;
    int read_error = 0;  // errno of a failed read, or 0
};

int read_piece(void* context, char* buffer, int size)
{
    auto* in = static_cast<file_input*>(context);
    const ssize_t n = read_at(in->fd, buffer, static_cast<std::size_t>(size), in->at);
    if (n < 0) {
        in->read_error = errno;
        return -1;
    }
    in->at += n;
    // A NUL ends the parse here: what libxml2 made of the bytes before is refused.
    if (in->nul.feed(buffer, static_cast<std::size_t>(n), false))
        return -1;
    return static_cast<int>(n);
}

// The line of the NUL that in found, its bytes read again; 0 with in.read_error set
// when they cannot be.
std::size_t line_of_nul(file_input& in, const char* head, std::size_t head_size)
{
    nul_scan lines(head, head_size);
    std::vector<char> piece(65536);
    for (std::size_t at = 0; at < in.nul.offset();) {
        const ssize_t n = read_at(in.fd, piece.data(), std::min(piece.size(), in.nul.offset() - at),
                                  static_cast<off_t>(at));
        if (n < 0) {
            in.read_error = errno;
            return 0;
        }
        if (n == 0)
            break;
        lines.feed(piece.data(), static_cast<std::size_t>(n), true);
        at += static_cast<std::size_t>(n);
    }
    return lines.line();
}

// No network, no external DTD or entities, entity references kept as they are, small
// texts kept in their nodes. Every error libxml2 reports fails the load, also those
// after which it would go on. Without entities nothing expands, and libxml2's size
// limits only turn away texts and names longer than 10,000,000 bytes that a save may
// well have written: the first parse goes without them (XML_PARSE_HUGE) and stops at
// an entity declaration; a document that declares entities is parsed with every limit
// on, and its references are bounded. Layout blanks are left out by the parser
// (ignorable_or_text) and by strip_blank_text; XML_PARSE_NOBLANKS is not used, as it
// would put back libxml2's own handler, which drops the blanks that open a text.
constexpr int load_options = XML_PARSE_NONET | XML_PARSE_COMPACT;

// Parses the bytes at data, or the file of in when data is null; null and the report's
// error when that fails.
xmlDocPtr parse(const char* data, std::size_t size, file_input* in, const std::string& name, int options,
                parse_report& report)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw platform_error("Out of memory while reading " + name);
    ctxt->_private = &report;
    ctxt->sax->entityDecl = stop_at_entity_declaration;
    ctxt->sax->ignorableWhitespace = ignorable_or_text;
    xmlSetStructuredErrorFunc(&report, keep_first_error);
    xmlDocPtr doc = data ? xmlCtxtReadMemory(ctxt, data, static_cast<int>(size), name.c_str(), nullptr, options)
                         : xmlCtxtReadIO(ctxt, read_piece, nullptr, in, name.c_str(), nullptr, options);
    const bool failed = !ctxt->wellFormed || report.seen || report.entity_declared;
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeParserCtxt(ctxt);
    if (doc && failed) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

// Checks the parsed document of a file of size bytes and drops its layout; fails with
// the reason when it is refused (doc is then freed).
xmlDocPtr finish(xmlDocPtr doc, const parse_report& report, const std::string& name, std::size_t size)
{
    std::string message;
    if (!doc) {
        const std::string reason = report.seen ? trim_right(report.message) : "not a well-formed XML document";
        message = name + ", line " + std::to_string(report.line) + ": " + reason;
    } else if (!xmlDocGetRootElement(doc)) {
        message = name + ": the document has no root element";
    } else if (xmlNodePtr deep = strip_blank_text(reinterpret_cast<xmlNodePtr>(doc))) {
        message = name + ", line " + std::to_string(xmlGetLineNo(deep)) + ": Excessive depth in document: " +
                  std::to_string(deepest_element - 1);
    } else if (declares_entities(doc)) {
        entity_expansion expansion(doc, size);
        if (xmlNodePtr over = expansion.apply(xmlDocGetRootElement(doc)))
            message = name + ", line " + std::to_string(xmlGetLineNo(over)) + ": the entity references expand to " +
                      "more than " + std::to_string(expansion.limit()) + " bytes";
    }
    if (!message.empty()) {
        if (doc)
            xmlFreeDoc(doc);
        throw platform_error(message);
    }
    return doc;
}

// ---- texts as a load reads them ------------------------------------------------------

std::string attribute_value(xmlAttrPtr a)
{
    const xmlNodePtr only = a->children;
    if (only && !only->next && only->type == XML_TEXT_NODE)
        return to_text(only->content);
    xmlChar* s = xmlNodeListGetString(a->doc, a->children, 1);
    std::string value = to_text(s);
    xmlFree(s);
    return value;
}

// The text of element as a load keeps it: its texts and CDATA sections, without the
// runs of adjacent text nodes (one text in the file) that are layout.
std::string kept_text(xmlNodePtr element)
{
    const bool layout = blanks_are_layout(element);
    std::string text;
    std::string run;
    const auto end_run = [&] {
        if (!layout || !whitespace_only(run.data(), run.size()))
            text += run;
        run.clear();
    };
    for (xmlNodePtr c = element->children; c; c = c->next) {
        if (c->type == XML_TEXT_NODE) {
            if (c->content)
                run += reinterpret_cast<const char*>(c->content);
            continue;
        }
        end_run();
        if (c->type == XML_CDATA_SECTION_NODE && c->content)
            text += reinterpret_cast<const char*>(c->content);
    }
    end_run();
    return text;
}

// text in double quotes, cut after about 60 bytes (at a character's start).
std::string quoted(const std::string& text)
{
    if (text.size() <= 60)
        return "\"" + text + "\"";
    std::size_t cut = 60;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return "\"" + text.substr(0, cut) + "...\"";
}

xmlNodePtr next_element(xmlNodePtr n)
{
    while (n && n->type != XML_ELEMENT_NODE)
        n = n->next;
    return n;
}

} // namespace

ssize_t read_at(int fd, char* buffer, std::size_t size, off_t at)
{
    for (;;) {
        const ssize_t n = pread(fd, buffer, size, at);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::string to_text(const xmlChar* s)
{
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

std::string qualified_name(xmlNodePtr n)
{
    std::string local = to_text(n->name);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
        return to_text(n->ns->prefix) + ":" + local;
    return local;
}

xmlDocPtr parse_project(const char* data, std::size_t size, const std::string& name)
{
    nul_scan nul(data, std::min<std::size_t>(size, 4));
    if (nul.feed(data, size, false)) {
        nul_scan lines(data, std::min<std::size_t>(size, 4));
        lines.feed(data, nul.offset(), true);
        throw platform_error(nul_message(name, lines.line()));
    }
    parse_report report;
    xmlDocPtr doc = parse(data, size, nullptr, name, load_options | XML_PARSE_HUGE, report);
    if (!doc && report.entity_declared) {
        report = parse_report();
        doc = parse(data, size, nullptr, name, load_options, report);
    }
    return finish(doc, report, name, size);
}

xmlDocPtr parse_project_file(int fd, std::size_t size, const std::string& name)
{
    char head[4];
    const ssize_t got = read_at(fd, head, sizeof head, 0);
    const std::size_t head_size = got > 0 ? static_cast<std::size_t>(got) : 0;
    file_input in{fd, nul_scan(head, head_size)};
    parse_report report;
    xmlDocPtr doc = parse(nullptr, 0, &in, name, load_options | XML_PARSE_HUGE, report);
    if (!doc && report.entity_declared && !in.nul.found() && in.read_error == 0)
        return nullptr;
    // The rest of the file, if the parse ended before its reading came to the end: a
    // NUL there is named all the same, also when the parse failed before it, as for
    // the same bytes in memory.
    // (A parse that succeeded has read it all: one read sees the end.) No allocation
    // here: a large block freed after the tree was built makes malloc consolidate the
    // tree's small blocks, which slows every later free.
    if (!in.nul.found() && in.read_error == 0) {
        char rest[4096];
        while (read_piece(&in, rest, static_cast<int>(sizeof rest)) > 0) {
        }
    }
    if (in.read_error != 0) {
        if (doc)
            xmlFreeDoc(doc);
        throw platform_error("Cannot read file " + name + ": " + std::strerror(in.read_error));
    }
    if (in.nul.found()) {
        if (doc)
            xmlFreeDoc(doc);
        const std::size_t line = line_of_nul(in, head, head_size);
        if (line == 0)
            throw platform_error("Cannot read file " + name + ": " + std::strerror(in.read_error));
        throw platform_error(nul_message(name, line));
    }
    return finish(doc, report, name, size);
}

std::string text_changed_on_load(xmlDocPtr written, xmlDocPtr loaded)
{
    std::vector<std::pair<xmlNodePtr, xmlNodePtr>> pending{
        {xmlDocGetRootElement(written), xmlDocGetRootElement(loaded)}};
    while (!pending.empty()) {
        const auto [w, l] = pending.back();
        pending.pop_back();
        if (!w || !l)
            return "the content of the document differ";
        const auto place = [l = l] { return qualified_name(l) + " at line " + std::to_string(xmlGetLineNo(l)); };
        xmlAttrPtr wa = w->properties;
        xmlAttrPtr la = l->properties;
        for (; wa && la; wa = wa->next, la = la->next) {
            const std::string name = qualified_name(reinterpret_cast<xmlNodePtr>(wa));
            if (name != qualified_name(reinterpret_cast<xmlNodePtr>(la)))
                return "the attributes of " + place() + " differ";
            const std::string before = attribute_value(wa);
            const std::string after = attribute_value(la);
            if (after != before)
                return "attribute " + name + " of " + place() + " read " + quoted(after) + " instead of " +
                       quoted(before);
        }
        if (wa || la)
            return "the attributes of " + place() + " differ";
        const std::string before = kept_text(w);
        const std::string after = kept_text(l);
        if (after != before)
            return "the text of " + place() + " read " + quoted(after) + " instead of " + quoted(before);
        // Children go on the stack last first, so that texts are compared in document order.
        const std::size_t first = pending.size();
        xmlNodePtr wc = next_element(w->children);
        xmlNodePtr lc = next_element(l->children);
        for (; wc && lc; wc = next_element(wc->next), lc = next_element(lc->next))
            pending.emplace_back(wc, lc);
        if (wc || lc)
            return "the elements in " + place() + " differ";
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    }
    return {};
}
