#include "xml_document.h"

#include "platform_error.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The libxml2 tree of one document and the bookkeeping that keeps node references
// safe and positional access fast.
//
// Every live xml_node counts itself in its node's _private field. A node that leaves
// the tree (a cleared child list, a replaced root, a new node not attached yet) is
// kept in `loose` and freed only once no reference into it remains; the whole tree is
// freed when the last reference to the holder goes.
struct xml_doc_holder {
    xmlDocPtr doc = nullptr;
    std::vector<xmlNodePtr> loose;
    // Children of a node by position, built on first positional access.
    std::unordered_map<xmlNodePtr, std::vector<xmlNodePtr>> children;

    explicit xml_doc_holder(xmlDocPtr d) : doc(d) {}
    ~xml_doc_holder()
    {
        for (xmlNodePtr n : outside_tree())
            xmlFreeNode(n);
        // Our own bookkeeping goes before the tree: a large block freed after the
        // tree's many small ones makes malloc consolidate them all at once, which
        // costs as much as freeing the tree itself.
        decltype(children)().swap(children);
        decltype(loose)().swap(loose);
        xmlFreeDoc(doc);
    }

    // The loose nodes that head a tree of their own, each once. Nodes attached again
    // since they came loose are dropped from the list.
    std::vector<xmlNodePtr> outside_tree()
    {
        std::vector<xmlNodePtr> heads;
        std::unordered_set<xmlNodePtr> seen;
        for (xmlNodePtr n : loose)
            if (n->parent == nullptr && seen.insert(n).second)
                heads.push_back(n);
        loose.clear();
        return heads;
    }

    const std::vector<xmlNodePtr>& children_of(xmlNodePtr parent)
    {
        auto it = children.find(parent);
        if (it == children.end()) {
            std::vector<xmlNodePtr> list;
            for (xmlNodePtr c = first_child(parent); c; c = c->next)
                list.push_back(c);
            it = children.emplace(parent, std::move(list)).first;
        }
        return it->second;
    }

    // A child list this short is walked instead of cached: no allocation for every
    // record element read, and a position is still reached in a bounded number of steps.
    static constexpr std::size_t short_list = 16;

    int child_count(xmlNodePtr parent)
    {
        std::size_t count = 0;
        for (xmlNodePtr c = first_child(parent); c; c = c->next)
            if (++count > short_list)
                return static_cast<int>(children_of(parent).size());
        return static_cast<int>(count);
    }

    // The child at index, or null.
    xmlNodePtr child_at(xmlNodePtr parent, std::size_t index)
    {
        if (index < short_list) {
            xmlNodePtr c = first_child(parent);
            for (std::size_t i = 0; c && i < index; ++i)
                c = c->next;
            return c;
        }
        const auto& list = children_of(parent);
        return index < list.size() ? list[index] : nullptr;
    }

    // Takes node out of its parent's lists; it stays alive while referenced.
    void detach(xmlNodePtr node)
    {
        children.clear();
        xmlUnlinkNode(node);
        loose.push_back(node);
    }

    // Frees the loose nodes that are out of the tree and unreferenced.
    void sweep()
    {
        children.clear();
        for (xmlNodePtr n : outside_tree()) {
            if (referenced(n))
                loose.push_back(n);
            else
                xmlFreeNode(n);
        }
    }

    // An entity reference's children belong to its declaration: it has none of its own.
    static xmlNodePtr first_child(xmlNodePtr n)
    {
        return n->type == XML_ENTITY_REF_NODE ? nullptr : n->children;
    }

    static std::intptr_t count_of(xmlNodePtr n) { return reinterpret_cast<std::intptr_t>(n->_private); }
    static void count_up(xmlNodePtr n) { n->_private = reinterpret_cast<void*>(count_of(n) + 1); }
    static void count_down(xmlNodePtr n) { n->_private = reinterpret_cast<void*>(count_of(n) - 1); }

    static bool referenced(xmlNodePtr n)
    {
        if (count_of(n) != 0)
            return true;
        if (n->type == XML_ELEMENT_NODE)
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                if (referenced(reinterpret_cast<xmlNodePtr>(a)))
                    return true;
        for (xmlNodePtr c = first_child(n); c; c = c->next)
            if (referenced(c))
                return true;
        return false;
    }
};

namespace {

std::string to_text(const xmlChar* s)
{
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

const xmlChar* to_xml(const std::string& s)
{
    return reinterpret_cast<const xmlChar*>(s.c_str());
}

std::string qualified_name(xmlNodePtr n)
{
    std::string local = to_text(n->name);
    if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix)
        return to_text(n->ns->prefix) + ":" + local;
    return local;
}

std::string dom_name(xmlNodePtr n)
{
    switch (n->type) {
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    default: return qualified_name(n);
    }
}

bool name_matches(xmlNodePtr n, const std::string& name)
{
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE)
        return dom_name(n) == name;
    const std::string written = qualified_name(n);
    if (written == name)
        return true;
    // The part after the prefix; the prefix may also be one that no declaration binds,
    // which libxml2 leaves in the name itself.
    const auto colon = written.find(':');
    return colon != std::string::npos && written.compare(colon + 1, std::string::npos, name) == 0;
}

// The length of the well-formed UTF-8 sequence at s[i], and its character in c; 0
// when the bytes there are not UTF-8.
std::size_t utf8_length(const std::string& s, std::size_t i, char32_t& c)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

// The characters XML 1.0 holds.
bool xml_char(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

// value with '?' for every character that XML cannot hold and every byte that is not
// UTF-8, as a code page stands in for a character it lacks: a control character
// written into a document would make the saved file unreadable, and the whole
// project with it.
std::string xml_text(const std::string& value)
{
    std::size_t i = 0;
    char32_t c = 0;
    for (std::size_t length; i < value.size() && (length = utf8_length(value, i, c)) != 0 && xml_char(c);)
        i += length;
    if (i == value.size())
        return value;
    std::string text = value.substr(0, i);
    while (i < value.size()) {
        const std::size_t length = utf8_length(value, i, c);
        if (length == 0) {
            text += '?';
            ++i;
            continue;
        }
        if (xml_char(c))
            text.append(value, i, length);
        else
            text += '?';
        i += length;
    }
    return text;
}

// Replaces the content of an attribute or element with one text node.
void set_text_content(xmlNodePtr n, const std::string& value)
{
    xmlNodePtr text = xmlNewDocText(n->doc, to_xml(xml_text(value)));
    text->parent = n;
    n->children = text;
    n->last = text;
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

// Loading keeps no layout text: remove every whitespace-only text node.
void strip_blank_text(xmlNodePtr root)
{
    std::vector<xmlNodePtr> pending{root};
    while (!pending.empty()) {
        xmlNodePtr n = pending.back();
        pending.pop_back();
        for (xmlNodePtr c = n->children; c;) {
            xmlNodePtr next = c->next;
            if (c->type == XML_TEXT_NODE && whitespace_only(c->content)) {
                xmlUnlinkNode(c);
                xmlFreeNode(c);
            } else if (c->type == XML_ELEMENT_NODE) {
                pending.push_back(c);
            }
            c = next;
        }
    }
}

// Keeps the first error of a parse: it names the cause, later ones its consequences.
struct first_error {
    bool seen = false;
    int line = 0;
    std::string message;
};

void keep_first_error(void* context, xmlErrorPtr error)
{
    auto* first = static_cast<first_error*>(context);
    if (first->seen || !error || error->level < XML_ERR_ERROR)
        return;
    first->seen = true;
    first->line = error->line;
    first->message = error->message ? error->message : "";
}

std::string trim_right(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string with_crlf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string errno_text() { return std::strerror(errno); }

} // namespace

// ---- xml_node ---------------------------------------------------------------------

xml_node::xml_node(std::shared_ptr<xml_doc_holder> holder, _xmlNode* node)
    : holder_(node ? std::move(holder) : nullptr), node_(node)
{
    if (node_)
        xml_doc_holder::count_up(node_);
}

xml_node::xml_node(const xml_node& other) : holder_(other.holder_), node_(other.node_)
{
    if (node_)
        xml_doc_holder::count_up(node_);
}

xml_node::xml_node(xml_node&& other) noexcept : holder_(std::move(other.holder_)), node_(other.node_)
{
    other.node_ = nullptr;
}

xml_node& xml_node::operator=(const xml_node& other)
{
    if (this != &other) {
        xml_node copy(other);
        *this = std::move(copy);
    }
    return *this;
}

xml_node& xml_node::operator=(xml_node&& other) noexcept
{
    if (this != &other) {
        if (node_)
            xml_doc_holder::count_down(node_);
        holder_ = std::move(other.holder_);
        node_ = other.node_;
        other.node_ = nullptr;
    }
    return *this;
}

xml_node::~xml_node()
{
    if (node_)
        xml_doc_holder::count_down(node_);
}

std::string xml_node::node_name() const
{
    return node_ ? dom_name(node_) : std::string();
}

bool xml_node::is_element() const { return node_ && node_->type == XML_ELEMENT_NODE; }
bool xml_node::is_attribute() const { return node_ && node_->type == XML_ATTRIBUTE_NODE; }

std::optional<std::string> xml_node::node_value() const
{
    if (!node_)
        return std::nullopt;
    std::string value;
    switch (node_->type) {
    case XML_ATTRIBUTE_NODE: {
        const xmlNodePtr only = node_->children;
        if (only && !only->next && only->type == XML_TEXT_NODE) {
            // The usual case, without the copy xmlNodeListGetString makes.
            value = to_text(only->content);
            break;
        }
        xmlChar* s = xmlNodeListGetString(node_->doc, node_->children, 1);
        value = to_text(s);
        xmlFree(s);
        break;
    }
    case XML_ELEMENT_NODE: {
        xmlNodePtr first = node_->children;
        if (!first)
            return std::nullopt;
        if (first->next || first->type != XML_TEXT_NODE)
            throw platform_error("Element does not contain a single text node");
        value = to_text(first->content);
        break;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        value = to_text(node_->content);
        break;
    default:
        return std::nullopt;
    }
    if (value.empty())
        return std::nullopt;
    return value;
}

void xml_node::set_node_value(const std::string& value)
{
    if (!node_)
        return;
    if (node_->type == XML_ATTRIBUTE_NODE || node_->type == XML_ELEMENT_NODE) {
        if (node_->children) {
            while (node_->children)
                holder_->detach(node_->children);
            holder_->sweep();
        }
        // The positional cache may hold this node's old (possibly empty) child list.
        holder_->children.erase(node_);
        set_text_content(node_, value);
    } else {
        xmlNodeSetContent(node_, nullptr);
        xmlNodeAddContent(node_, to_xml(xml_text(value)));
    }
}

xml_node_list xml_node::child_nodes() const { return xml_node_list(*this, false); }
xml_node_list xml_node::attribute_nodes() const { return xml_node_list(*this, true); }

xml_node xml_node::add_child(const std::string& name) const
{
    if (!node_)
        throw platform_error("No node to add a child to");
    xmlNodePtr element = xmlNewDocNode(node_->doc, node_->type == XML_ELEMENT_NODE ? node_->ns : nullptr,
                                       to_xml(name), nullptr);
    xml_node added(holder_, element);
    child_nodes().add(added);
    return added;
}

// ---- xml_node_list ----------------------------------------------------------------

xml_node_list::xml_node_list(xml_node owner, bool attributes) : owner_(std::move(owner)), attributes_(attributes) {}

int xml_node_list::count() const
{
    xmlNodePtr n = owner_.raw();
    if (!n)
        return 0;
    if (attributes_) {
        int count = 0;
        if (n->type == XML_ELEMENT_NODE)
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                ++count;
        return count;
    }
    return owner_.holder()->child_count(n);
}

void xml_node_list::add(const xml_node& node) const
{
    xmlNodePtr parent = owner_.raw();
    xmlNodePtr child = node.raw();
    if (!parent || !child)
        return;
    auto& holder = *owner_.holder();
    if (child->parent)
        holder.detach(child);
    if (attributes_) {
        if (child->type != XML_ATTRIBUTE_NODE || parent->type != XML_ELEMENT_NODE)
            throw platform_error("Only an attribute can be added to the attributes of an element");
        auto* attr = reinterpret_cast<xmlAttrPtr>(child);
        // An attribute of the same name is replaced, as the document allows one.
        for (xmlAttrPtr a = parent->properties; a; a = a->next)
            if (a->ns == attr->ns && xmlStrEqual(a->name, attr->name)) {
                holder.detach(reinterpret_cast<xmlNodePtr>(a));
                break;
            }
        attr->parent = parent;
        attr->next = nullptr;
        attr->prev = nullptr;
        if (!parent->properties) {
            parent->properties = attr;
        } else {
            xmlAttrPtr last = parent->properties;
            while (last->next)
                last = last->next;
            last->next = attr;
            attr->prev = last;
        }
        return;
    }
    if (child->type == XML_ATTRIBUTE_NODE || parent->type != XML_ELEMENT_NODE)
        throw platform_error("Only an element can take child nodes");
    // Linked by hand: xmlAddChild would merge adjacent text nodes.
    child->parent = parent;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
    auto cached = holder.children.find(parent);
    if (cached != holder.children.end())
        cached->second.push_back(child);
}

void xml_node_list::clear() const
{
    xmlNodePtr n = owner_.raw();
    if (!n)
        return;
    if (n->type != XML_ELEMENT_NODE)
        return;
    auto& holder = *owner_.holder();
    if (attributes_) {
        while (n->properties)
            holder.detach(reinterpret_cast<xmlNodePtr>(n->properties));
    } else {
        while (n->children)
            holder.detach(n->children);
    }
    holder.sweep();
}

xml_node xml_node_list::find_node(const std::string& name) const
{
    xmlNodePtr n = owner_.raw();
    if (!n)
        return {};
    if (attributes_) {
        if (n->type == XML_ELEMENT_NODE)
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                if (name_matches(reinterpret_cast<xmlNodePtr>(a), name))
                    return xml_node(owner_.holder(), reinterpret_cast<xmlNodePtr>(a));
        return {};
    }
    for (xmlNodePtr c = xml_doc_holder::first_child(n); c; c = c->next)
        if (name_matches(c, name))
            return xml_node(owner_.holder(), c);
    return {};
}

xml_node xml_node_list::get(int index) const
{
    xmlNodePtr n = owner_.raw();
    if (!n || index < 0)
        return {};
    if (attributes_) {
        if (n->type != XML_ELEMENT_NODE)
            return {};
        xmlAttrPtr a = n->properties;
        for (int i = 0; a && i < index; ++i)
            a = a->next;
        return a ? xml_node(owner_.holder(), reinterpret_cast<xmlNodePtr>(a)) : xml_node();
    }
    xmlNodePtr child = owner_.holder()->child_at(n, static_cast<std::size_t>(index));
    return child ? xml_node(owner_.holder(), child) : xml_node();
}

// ---- xml_document -----------------------------------------------------------------

xml_document::xml_document() = default;
xml_document::~xml_document() = default;

bool xml_document::active() const { return holder_ != nullptr; }

void xml_document::set_active(bool active)
{
    if (!active) {
        holder_.reset();
        return;
    }
    if (!holder_)
        holder_ = std::make_shared<xml_doc_holder>(xmlNewDoc(BAD_CAST "1.0"));
}

void xml_document::require_active() const
{
    if (!holder_)
        throw platform_error("No active document");
}

void xml_document::load_from_file(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw platform_error("Cannot open file " + path + ": " + errno_text());
    // One buffer of the file's size (and a byte to see its end): a buffer grown by
    // doubling leaves large freed blocks behind, which raise malloc's mmap threshold
    // and make freeing the parsed tree later several times slower.
    struct stat info;
    std::string bytes;
    bytes.resize(fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 65536);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const std::string reason = errno_text();
            close(fd);
            throw platform_error("Cannot read file " + path + ": " + reason);
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(used);
    load_from_memory(bytes, path);
}

void xml_document::load_from_memory(const std::string& bytes, const std::string& name)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw platform_error("Out of memory while reading " + name);
    first_error error;
    xmlSetStructuredErrorFunc(&error, keep_first_error);
    // No network, no external DTD or entities, entity references kept as they are.
    const int options = XML_PARSE_NONET | XML_PARSE_NOBLANKS;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), name.c_str(),
                                      nullptr, options);
    std::string message;
    if (!doc || !ctxt->wellFormed) {
        const std::string reason = error.seen ? trim_right(error.message) : "not a well-formed XML document";
        message = name + ", line " + std::to_string(error.line) + ": " + reason;
        if (doc) {
            xmlFreeDoc(doc);
            doc = nullptr;
        }
    } else if (!xmlDocGetRootElement(doc)) {
        message = name + ": the document has no root element";
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(ctxt);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    if (!doc)
        throw platform_error(message);
    strip_blank_text(reinterpret_cast<xmlNodePtr>(doc));
    holder_ = std::make_shared<xml_doc_holder>(doc);
    file_name_ = name;
}

std::string xml_document::save_to_string() const
{
    require_active();
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT);
    // A CR inside a text is written as "&#13;", which a reader's line-end rule leaves
    // as it is: texts keep their CR LF through a save and a load, byte for byte.
    long written = save ? xmlSaveDoc(save, holder_->doc) : -1;
    if (save)
        xmlSaveClose(save);
    std::string text;
    if (written >= 0)
        text.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                    static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    if (written < 0)
        throw platform_error("The document could not be written");
    return with_crlf(text);
}

void xml_document::save_to_file(const std::string& path) const
{
    const std::string bytes = save_to_string();
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string temp = folder + "/.kova-save-XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        throw platform_error("Cannot create file " + path + ": " + errno_text());
    auto fail = [&](const std::string& what) {
        std::string reason = errno_text();
        close(fd);
        unlink(temp.c_str());
        throw platform_error(what + path + ": " + reason);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write file ");
        }
        done += static_cast<std::size_t>(n);
    }
    struct stat existing;
    mode_t mode;
    if (stat(path.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0)
        fail("Cannot write file ");
    if (close(fd) != 0) {
        std::string reason = errno_text();
        unlink(temp.c_str());
        throw platform_error("Cannot write file " + path + ": " + reason);
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        std::string reason = errno_text();
        unlink(temp.c_str());
        throw platform_error("Cannot create file " + path + ": " + reason);
    }
    const_cast<xml_document*>(this)->file_name_ = path;
}

xml_node xml_document::document_element() const
{
    require_active();
    return xml_node(holder_, xmlDocGetRootElement(holder_->doc));
}

void xml_document::set_document_element(const xml_node& element)
{
    require_active();
    xmlNodePtr n = element.raw();
    if (!n || n->type != XML_ELEMENT_NODE)
        throw platform_error("Only an element can be the document element");
    if (n->parent)
        holder_->detach(n);
    xmlNodePtr old = xmlDocGetRootElement(holder_->doc);
    if (old)
        holder_->detach(old);
    xmlDocSetRootElement(holder_->doc, n);
    holder_->sweep();
}

xml_node xml_document::create_element(const std::string& name)
{
    require_active();
    xmlNodePtr n = xmlNewDocNode(holder_->doc, nullptr, to_xml(name), nullptr);
    holder_->loose.push_back(n);
    return xml_node(holder_, n);
}

xml_node xml_document::create_attribute(const std::string& name)
{
    require_active();
    xmlAttrPtr a = xmlNewDocProp(holder_->doc, to_xml(name), nullptr);
    auto* n = reinterpret_cast<xmlNodePtr>(a);
    holder_->loose.push_back(n);
    return xml_node(holder_, n);
}

_xmlDoc* xml_document::raw() const { return holder_ ? holder_->doc : nullptr; }

void xml_document::swap(xml_document& other) noexcept
{
    holder_.swap(other.holder_);
    file_name_.swap(other.file_name_);
}
