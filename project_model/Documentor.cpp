/*
 * Locates the element that holds one kind of record and builds or reads the nodes below it.
 * Writers append an element under section_node, then fill it with attributes and text elements;
 * readers check has_items, pick a child by position and read values with a fallback. The document
 * must be set before a node is created or a section is looked up by name.
 */
#include "Documentor.h"

xml_node documentor::section_node() const
{
    // A held node wins over the section name, which lets a record live in a nested list instead of
    // directly below the root.
    if (!cached_node_.empty())
        return cached_node_.get();
    return xml_document_->document_element().child_nodes().find_node(section_);
}

bool documentor::has_items() const
{
    // The section may be none, so it is tested before its children are counted.
    const xml_node section = section_node();
    return section && section.child_nodes().count() > 0;
}

int documentor::child_count(const xml_node& node) { return node.child_nodes().count(); }

xml_node documentor::child_at(int index, const xml_node& node) { return node.child_nodes().get(index); }

xml_node documentor::item_element(int index) const { return child_at(index, section_node()); }

xml_node documentor::add_element(const std::string& name, const xml_node& parent) { return parent.add_child(name); }

xml_node documentor::add_item_element(const std::string& name) const { return add_element(name, section_node()); }

xml_node documentor::create_attribute(const std::string& name, const std::string& value) const
{
    xml_node attribute = xml_document_->create_attribute(name);
    attribute.set_node_value(value);
    return attribute;
}

xml_node documentor::create_text_element(const std::string& name, const std::string& value) const
{
    xml_node element = xml_document_->create_element(name);
    element.set_node_value(value);
    return element;
}

void documentor::add_attribute(const xml_node& node, const std::string& name, const std::string& value) const
{
    node.attribute_nodes().add(create_attribute(name, value));
}

void documentor::add_text_element(const xml_node& node, const std::string& name, const std::string& value) const
{
    node.child_nodes().add(create_text_element(name, value));
}

std::string documentor::read_attribute(const xml_node& node, const std::string& name, const std::string& fallback)
{
    const xml_node attribute = node.attribute_nodes().find_node(name);
    // node_value reports an empty value as absent: complete="" read with fallback "1" gives "1",
    // not "".
    if (attribute)
        if (auto value = attribute.node_value())
            return std::move(*value);
    return fallback;
}

std::string documentor::read_text_element(const xml_node& node, const std::string& name, const std::string& fallback)
{
    const xml_node element = node.child_nodes().find_node(name);
    if (element)
        if (auto value = element.node_value())
            return std::move(*value);
    return fallback;
}
