#pragma once
// System > Documentation > Generate documentation: one documentation run, with a
// busy cursor and, when it takes more than a moment, a progress window from which
// the user may cancel it.

#include <string>

class xml_document;

// Transforms document (as last saved or loaded) with the style sheet at style_sheet
// and writes the documentation's lines to output. The transform runs on a thread of
// its own; after a moment a modal progress window lets the user cancel it. Returns
// false when the user cancelled: nothing is written then. Fails as documentation_run
// does, and with "Cannot create file %s" when output cannot be written.
bool generate_documentation(const xml_document& document, const std::string& style_sheet,
                            const std::string& output);
