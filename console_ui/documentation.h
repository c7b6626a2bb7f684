#pragma once
// Documentation generation: a user's XSL style sheet applied to the project document,
// the result cleaned of four fixed pieces of text and written line by line.

#include <string>
#include <vector>

class xml_document;

// Transforms document (as last saved or loaded) with the style sheet at style_sheet
// and writes the result to output as UTF-8 text, whatever encoding the style sheet
// names. The style sheet is read afresh on every call; it may read files but not
// write files, create folders or use the network. The transform runs on a thread of
// its own: when it takes more than a moment, a modal progress window lets the user
// cancel it. Returns false when the user cancelled: nothing is written then.
// Fails with the XML engine's message for a bad style sheet or transform,
// "No active document" when document holds no tree, and "Cannot create file %s"
// when output cannot be written.
bool generate_documentation(const xml_document& document, const std::string& style_sheet,
                            const std::string& output);

// The four replacements, in order, each on every occurrence: "&lt;" -> "<",
// "&gt;" -> ">", "<br />" -> nothing, "<?xml version="1.0"?>" -> nothing.
std::string rewrite_result(std::string text);
// Lines end at CR LF, a lone CR or a lone LF; the text ends at its first NUL.
std::vector<std::string> split_lines(const std::string& text);
// Writes every line followed by CR LF, creating or replacing the file.
void write_lines(const std::string& path, const std::vector<std::string>& lines);
