#pragma once
// The base of the project's record classes: binds a record to the project's XML
// document and to the section element that holds the records of its kind, and offers
// the XML operations the record writers and readers are built from.

#include "xml_document.h"

#include <string>

// One counted reference to an XML node, or none. Copies share the node.
class narrow {
public:
    narrow() = default;
    explicit narrow(xml_node node) : node_(std::move(node)) {}
    const xml_node& get() const { return node_; }
    bool empty() const { return node_.is_none(); }

private:
    xml_node node_;
};

class documentor {
public:
    documentor() = default;

    void set_document(xml_document* document) { xml_document_ = document; }
    xml_document* get_document() const { return xml_document_; }
    void set_section(const std::string& section) { section_ = section; }
    const std::string& get_section() const { return section_; }
    void set_node(const xml_node& node) { cached_node_ = narrow(node); }
    xml_node get_node() const { return cached_node_.get(); }

    // The cached node when one is held; otherwise the first child of the document
    // element named after the section, or none.
    virtual xml_node section_node() const;
    // Appends this record's element under its section node.
    virtual void write_xml() {}
    // Sets this record's fields from the index-th child of its section node.
    virtual void read_xml(int index) { (void)index; }
    virtual void reserved_hook() {}

    bool has_items() const;
    static int child_count(const xml_node& node);
    static xml_node child_at(int index, const xml_node& node);
    xml_node item_element(int index) const;

    static xml_node add_element(const std::string& name, const xml_node& parent);
    xml_node add_item_element(const std::string& name) const;
    xml_node create_attribute(const std::string& name, const std::string& value) const;
    xml_node create_text_element(const std::string& name, const std::string& value) const;
    void add_attribute(const xml_node& node, const std::string& name, const std::string& value) const;
    void add_text_element(const xml_node& node, const std::string& name, const std::string& value) const;

    // The attribute's or text element's value; fallback when it is absent or empty.
    static std::string read_attribute(const xml_node& node, const std::string& name, const std::string& fallback);
    static std::string read_text_element(const xml_node& node, const std::string& name, const std::string& fallback);

protected:
    // Records are copied and destroyed by value, never through a base pointer.
    ~documentor() = default;
    documentor(const documentor&) = default;
    documentor& operator=(const documentor&) = default;
    documentor(documentor&&) = default;
    documentor& operator=(documentor&&) = default;

private:
    xml_document* xml_document_ = nullptr;
    std::string section_;
    narrow cached_node_;
};
