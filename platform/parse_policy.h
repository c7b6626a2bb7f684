#pragma once
// How the bytes of a project file become a libxml2 document, and what a load refuses.
//
// - No network, no external DTD or entities; entity references stay references.
// - Every error libxml2 reports refuses the load, with its line; so does a NUL
//   character anywhere in the file, where libxml2 would stop reading without a word.
// - Layout is dropped: every whitespace-only text node between elements or alone in an
//   element. The blanks of a text, also beside an entity reference or a CDATA section,
//   are kept.
// - A tree deeper than libxml2 allows with its limits on, and entity references that
//   together expand beyond a bound in proportion to the file, are refused.
// Messages read "NAME, line N: reason" or "NAME: reason".

#include <cstddef>
#include <string>
#include <sys/types.h>

struct _xmlDoc;
struct _xmlNode;

// A libxml2 string as text, "" for none.
std::string to_text(const unsigned char* s);
// The name of a node as the file writes it: an element's or attribute's with its prefix.
std::string qualified_name(_xmlNode* n);

// Reads up to size bytes at offset at of fd into buffer, again when a signal interrupts
// the read; fewer at the end of the file, -1 with errno when the read fails.
ssize_t read_at(int fd, char* buffer, std::size_t size, off_t at);

// The document of the size bytes at data; name stands for the file in messages.
_xmlDoc* parse_project(const char* data, std::size_t size, const std::string& name);

// The document of the regular file open at fd, of size bytes, parsed as it is read:
// no copy of the whole file in memory. Null when the document declares entities: such
// a document is to be read whole and given to parse_project, as a save checks it.
// A failed read fails with "Cannot read file NAME: reason".
_xmlDoc* parse_project_file(int fd, std::size_t size, const std::string& name);

// The first text of written (an attribute value, or the text of an element as a load
// keeps it) that loaded, the document its saved bytes load as, reads differently:
// "attribute A of E at line N read "new" instead of "old"", "the text of E at line N
// read ...", or what else differs. Empty when every text comes back as written.
std::string text_changed_on_load(_xmlDoc* written, _xmlDoc* loaded);
