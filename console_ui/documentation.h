#pragma once
// Documentation generation: a user's XSL style sheet applied to the project document,
// the result cleaned of four fixed pieces of text and written line by line.

#include <memory>
#include <string>
#include <vector>

class xml_document;

// One documentation run: a copy of the project document (as last saved or loaded)
// transformed by the style sheet at style_sheet into the documentation's lines, the
// result taken as UTF-8 text whatever encoding the style sheet names. The style sheet
// is read afresh by every run; it may read files but not write files, create folders
// or use the network.
class documentation_run {
public:
    // Takes the copy of document's tree (none when it holds none). Sets up the
    // engines' global preferences: construct it on the user-interface thread.
    documentation_run(const xml_document& document, std::string style_sheet);
    ~documentation_run();
    documentation_run(const documentation_run&) = delete;
    documentation_run& operator=(const documentation_run&) = delete;

    // Reads the style sheet and transforms the copy, once; may run on a thread of its
    // own. False when the run was cancelled: lines() is then empty. Fails with the
    // XML engine's message for a bad style sheet or transform, and with
    // "No active document" when there is no tree to transform.
    bool transform();
    // Stops the transform, running or not yet started; from any thread.
    void cancel();
    bool cancelled() const;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    struct state;
    std::string style_sheet_;
    std::unique_ptr<state> state_;
    std::vector<std::string> lines_;
};

// The four replacements, in order, each on every occurrence: "&lt;" -> "<",
// "&gt;" -> ">", "<br />" -> nothing, "<?xml version="1.0"?>" -> nothing.
std::string rewrite_result(std::string text);
// Lines end at CR LF, a lone CR or a lone LF; the text ends at its first NUL.
std::vector<std::string> split_lines(const std::string& text);
// Writes every line followed by CR LF, creating or replacing the file.
void write_lines(const std::string& path, const std::vector<std::string>& lines);
