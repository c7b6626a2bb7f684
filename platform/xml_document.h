#pragma once
// The XML document layer the project model is written to and read from: a document,
// counted references to its nodes, and node lists, over libxml2.
//
// Rules the model relies on:
// - names are matched exactly and case-sensitively; a prefixed name ("p:code") also
//   matches by the part after its prefix ("code");
// - the value of an element is the text of its only child when that child is a text
//   node; an element with other content fails with
//   "Element does not contain a single text node"; an empty value reads as absent;
// - loading drops layout, the whitespace-only text nodes between elements or alone in
//   an element, and keeps every blank of a text (parse_policy.h);
// - a node reference keeps its node, and the document it belongs to, alive: it never
//   dangles, also after the node has been removed from the tree or the document has
//   been dropped.

#include <memory>
#include <optional>
#include <string>

struct _xmlNode;
struct _xmlDoc;
struct xml_doc_holder;
class xml_node_list;

class xml_node {
public:
    xml_node() = default;
    xml_node(std::shared_ptr<xml_doc_holder> holder, _xmlNode* node);
    xml_node(const xml_node& other);
    xml_node(xml_node&& other) noexcept;
    xml_node& operator=(const xml_node& other);
    xml_node& operator=(xml_node&& other) noexcept;
    ~xml_node();

    bool is_none() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    // Same node, or both none.
    bool operator==(const xml_node& other) const { return node_ == other.node_; }

    // The name as written, with any prefix; "#text", "#comment", "#cdata-section" for
    // the nodes that have no name of their own.
    std::string node_name() const;
    bool is_element() const;
    bool is_attribute() const;
    // Attribute: its value. Element: the text of its single text child, or nothing
    // when it has no child. An empty value is returned as no value.
    std::optional<std::string> node_value() const;
    // Attribute: sets its value. Element: replaces its content with one text node.
    // A character that XML cannot hold (a control character other than tab, LF and
    // CR, U+FFFE, U+FFFF, a byte that is not UTF-8) is stored as '?', so that a saved
    // document always loads again.
    void set_node_value(const std::string& value);

    xml_node_list child_nodes() const;
    xml_node_list attribute_nodes() const;
    // Appends a new element as the last child and returns it. It takes the namespace
    // of this element, when it has one.
    xml_node add_child(const std::string& name) const;

    _xmlNode* raw() const { return node_; }
    const std::shared_ptr<xml_doc_holder>& holder() const { return holder_; }

private:
    std::shared_ptr<xml_doc_holder> holder_;
    _xmlNode* node_ = nullptr;
};

// The children or the attributes of one node.
class xml_node_list {
public:
    xml_node_list(xml_node owner, bool attributes);

    int count() const;
    // Appends node: as the last child, or as the last attribute.
    void add(const xml_node& node) const;
    // Removes every node of the list.
    void clear() const;
    // The first node whose name matches, or none.
    xml_node find_node(const std::string& name) const;
    // The node at a 0-based position; none outside the list. Constant time for children.
    xml_node get(int index) const;

private:
    xml_node owner_;
    bool attributes_;
};

class xml_document {
public:
    xml_document();
    ~xml_document();
    xml_document(const xml_document&) = delete;
    xml_document& operator=(const xml_document&) = delete;

    bool active() const;
    // true: an inactive document becomes an empty document; an active one stays as it
    // is. false: the tree is dropped.
    void set_active(bool active);

    // Reads and parses the file, which must be a regular file. All or nothing: on
    // failure (the file cannot be read, is not well-formed XML, or holds a NUL
    // character) it throws and the document is exactly as it was.
    void load_from_file(const std::string& path);
    // The same for bytes in memory; name stands for the file in error messages.
    void load_from_memory(const std::string& bytes, const std::string& name);
    // Writes the document: two-blank indentation, CR LF line breaks, by save_durably
    // (durable_save.h): the file is replaced only by a complete new one, or written in
    // place where its folder allows nothing else; on failure the old file stays whole
    // (a save in place says when it may not). Throws save_not_durable when the file
    // holds the new text but its folder could not be flushed; the document then names
    // the file. A document that keeps a DTD is refused before anything is written when
    // its bytes would not load again, or would load with a text changed by the DTD.
    void save_to_file(const std::string& path) const;
    // The bytes save_to_file writes.
    std::string save_to_string() const;

    // The root element, or none. Fails with "No active document" when inactive.
    xml_node document_element() const;
    void set_document_element(const xml_node& element);
    // A new element or attribute of this document, in no tree yet.
    xml_node create_element(const std::string& name);
    xml_node create_attribute(const std::string& name);

    // The file last loaded or saved.
    const std::string& file_name() const { return file_name_; }
    // The libxml2 tree, or null when inactive (for the XSLT transform).
    _xmlDoc* raw() const;
    // Exchanges the trees and file names of two documents.
    void swap(xml_document& other) noexcept;

private:
    void require_active() const;
    std::shared_ptr<xml_doc_holder> holder_;
    std::string file_name_;
};
