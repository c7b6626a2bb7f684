#include "xml_document.h"

#include "durable_save.h"
#include "parse_policy.h"
#include "platform_error.h"
#include "xml_writer.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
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
    // The size of the document's file as last loaded or written: what the next save
    // reserves.
    std::size_t size_hint = 0;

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
        keep_loose(node);
    }

    // Remembers a node that is out of the tree. Before the list grows, the nodes
    // attached since are dropped from it: a write that builds a whole project then keeps
    // a short list instead of one entry per node, whose large reallocations, right after
    // the previous tree went, would each make malloc consolidate all the small blocks
    // that tree left.
    void keep_loose(xmlNodePtr node)
    {
        if (loose.size() == loose.capacity() && loose.size() >= 256)
            loose.erase(std::remove_if(loose.begin(), loose.end(), [](xmlNodePtr n) { return n->parent != nullptr; }),
                        loose.end());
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

const xmlChar* to_xml(const std::string& s)
{
    return reinterpret_cast<const xmlChar*>(s.c_str());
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

// name holds no NUL character (no XML name does).
bool name_matches(xmlNodePtr n, const std::string& name)
{
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE)
        return dom_name(n) == name;
    // Compared in place: the name as written is the prefix, a colon and the local name.
    const char* local = n->name ? reinterpret_cast<const char*>(n->name) : "";
    if (std::strcmp(local, name.c_str()) == 0)
        return true;
    const xmlChar* prefix =
        (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns ? n->ns->prefix : nullptr;
    if (prefix) {
        // The full name; the part after the prefix is the local name, compared above.
        const std::size_t p = std::strlen(reinterpret_cast<const char*>(prefix));
        return name.size() > p && name[p] == ':' && name.compare(0, p, reinterpret_cast<const char*>(prefix)) == 0 &&
               std::strcmp(local, name.c_str() + p + 1) == 0;
    }
    // The part after the prefix; the prefix may also be one that no declaration binds,
    // which libxml2 leaves in the name itself.
    const char* colon = std::strchr(local, ':');
    return colon && std::strcmp(colon + 1, name.c_str()) == 0;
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

// Whether value holds only characters XML holds as they are: the usual case, checked
// without decoding.
bool plain_ascii(const std::string& value)
{
    for (unsigned char c : value)
        if (c >= 0x7F || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            return false;
    return true;
}

// A new text node holding size bytes of text. A short text is kept in the node itself,
// as libxml2's parser keeps it with XML_PARSE_COMPACT (libxml2 frees and changes such
// nodes as any other): one allocation less for most values of a project.
xmlNodePtr new_text(xmlDocPtr doc, const char* text, std::size_t size)
{
    if (size >= 2 * sizeof(void*))
        return xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(text), static_cast<int>(size));
    xmlNodePtr node = xmlNewDocTextLen(doc, nullptr, 0);
    auto* inside = reinterpret_cast<xmlChar*>(&node->properties);
    std::memcpy(inside, text, size);
    inside[size] = 0;
    node->content = inside;
    return node;
}

// Replaces the content of an attribute or element with one text node.
void set_text_content(xmlNodePtr n, const std::string& value)
{
    xmlNodePtr text;
    if (plain_ascii(value)) {
        text = new_text(n->doc, value.data(), value.size());
    } else {
        const std::string held = xml_text(value);
        text = new_text(n->doc, held.data(), held.size());
    }
    text->parent = n;
    n->children = text;
    n->last = text;
}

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
        if (!holder_->children.empty())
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
    if (!n || name.find('\0') != std::string::npos)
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

namespace {

// libxml2 takes the length of a document in memory as an int: a longer file cannot be
// read whole.
constexpr std::size_t longest_file = static_cast<std::size_t>(std::numeric_limits<int>::max());

std::string too_large(const std::string& what, const std::string& path)
{
    return what + path + ": " + std::strerror(EFBIG);
}

// The parsed document of a file of size bytes, held.
std::shared_ptr<xml_doc_holder> hold(xmlDocPtr doc, std::size_t size)
{
    auto holder = std::make_shared<xml_doc_holder>(doc);
    holder->size_hint = size + size / 8;
    return holder;
}

} // namespace

void xml_document::load_from_memory(const std::string& bytes, const std::string& name)
{
    if (bytes.size() > longest_file)
        throw platform_error(too_large("Cannot read file ", name));
    holder_ = hold(parse_project(bytes.data(), bytes.size(), name), bytes.size());
    file_name_ = name;
}

void xml_document::load_from_file(const std::string& path)
{
    // Only a regular file is opened: a named pipe would block the open, a device would
    // be read without end.
    std::uintmax_t size = 0;
    const int fd = open_regular_file(path, size);
    if (size > longest_file) {
        close(fd);
        throw platform_error(too_large("Cannot read file ", path));
    }
    // A file without entity declarations, the usual case, is parsed as libxml2 reads
    // it, in small pieces: no copy of the whole file in memory. A document that
    // declares entities is read whole and parsed as bytes, as a save checks them.
    xmlDocPtr doc = nullptr;
    try {
        doc = parse_project_file(fd, static_cast<std::size_t>(size), path);
    } catch (const platform_error&) {
        close(fd);
        throw;
    }
    if (doc) {
        close(fd);
        holder_ = hold(doc, static_cast<std::size_t>(size));
        file_name_ = path;
        return;
    }
    // One buffer of the file's size and a byte to see its end: a buffer grown by
    // doubling leaves large freed blocks behind, which raise malloc's mmap threshold
    // and make freeing the parsed tree later several times slower.
    std::string bytes(static_cast<std::size_t>(size) + 1, '\0');
    std::size_t used = 0;
    for (off_t at = 0;;) {
        if (used == bytes.size()) {
            // The file grew since it was opened.
            if (used > longest_file) {
                close(fd);
                throw platform_error(too_large("Cannot read file ", path));
            }
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t n = read_at(fd, bytes.data() + used, bytes.size() - used, at);
        if (n < 0) {
            const int error = errno;
            close(fd);
            throw platform_error("Cannot read file " + path + ": " + std::strerror(error));
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
        at += n;
    }
    close(fd);
    bytes.resize(used);
    load_from_memory(bytes, path);
}

std::string xml_document::save_to_string() const
{
    require_active();
    std::string text = write_document(holder_->doc, holder_->size_hint);
    holder_->size_hint = text.size();
    return text;
}

void xml_document::save_to_file(const std::string& path) const
{
    const std::string bytes = save_to_string();
    if (bytes.size() > longest_file)
        throw platform_error(too_large("Cannot create file ", path));
    // A kept DTD can make bytes that do not load again: its entity declarations make
    // the next load parse with libxml2's size limits on, which turn away long texts,
    // and its attribute declarations add rules of their own (an ID attribute must be
    // unique). So the bytes are loaded before they are written.
    // Its attribute declarations also change texts: an attribute declared as anything
    // but CDATA has its blanks collapsed. So the texts loaded are compared with those
    // written.
    if (holder_->doc->intSubset || holder_->doc->extSubset) {
        xml_document again;
        try {
            again.load_from_memory(bytes, path);
        } catch (const platform_error& e) {
            throw platform_error("Cannot create file " + path + ": the saved file would not load again: " + e.what());
        }
        const std::string changed = text_changed_on_load(holder_->doc, again.raw());
        if (!changed.empty())
            throw platform_error("Cannot create file " + path +
                                 ": the saved file would not load as written: its document type declaration "
                                 "would make " + changed);
    }
    try {
        save_durably(path, bytes);
    } catch (const save_not_durable&) {
        // The file holds the new text: the document names it, as after any save.
        const_cast<xml_document*>(this)->file_name_ = path;
        throw;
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
    holder_->keep_loose(n);
    return xml_node(holder_, n);
}

xml_node xml_document::create_attribute(const std::string& name)
{
    require_active();
    xmlAttrPtr a = xmlNewDocProp(holder_->doc, to_xml(name), nullptr);
    auto* n = reinterpret_cast<xmlNodePtr>(a);
    holder_->keep_loose(n);
    return xml_node(holder_, n);
}

_xmlDoc* xml_document::raw() const { return holder_ ? holder_->doc : nullptr; }

void xml_document::swap(xml_document& other) noexcept
{
    holder_.swap(other.holder_);
    file_name_.swap(other.file_name_);
}
