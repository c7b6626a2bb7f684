#pragma once
// Turns a libxml2 document into the bytes of a project file: UTF-8, two-blank
// indentation by level, CR LF line breaks, text and attributes as they are.

#include <cstddef>
#include <string>

struct _xmlDoc;

// The bytes of doc; reserve is what the caller expects them to take. Fails with
// "The document could not be written" when libxml2 cannot serialize it.
std::string write_document(_xmlDoc* doc, std::size_t reserve);
