// Documentation generation on arbitrary input. A first byte below 0x80 chooses a style
// sheet (one of the shipped and test style sheets, or one of a few written here that
// copy, escape or re-encode whatever the project holds), applied to the rest of the
// input as the project document; from 0x80 on, the rest of the input is itself the
// style sheet, applied to the full test project.
//
// Whatever the transform gives, the documentation file is a series of lines, each
// followed by CR LF, and no line holds a CR, an LF or a NUL. The text clean-up alone,
// on the input bytes as a transform result, keeps every other character: its lines
// joined with LF are the text up to its first NUL with every line break as LF.

#include "documentation.h"
#include "platform_error.h"
#include "xml_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const own_style_sheets[] = {
    // Every text and attribute value, one to a line.
    R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text"/>
  <xsl:template match="/">
    <xsl:for-each select="//@*|//text()|//comment()"><xsl:value-of select="."/><xsl:text>&#13;&#10;</xsl:text></xsl:for-each>
  </xsl:template>
</xsl:stylesheet>)xsl",
    // The document copied as XML: the declaration, escaped markup, character references.
    R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>)xsl",
    // Texts unescaped into HTML, with line breaks as <br />.
    R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="ISO-8859-1"/>
  <xsl:template match="/"><html><body>
    <xsl:for-each select="//*">
      <p title="{@heading}{@title}{@name}"><xsl:value-of select="text()" disable-output-escaping="yes"/><br/></p>
    </xsl:for-each>
  </body></html></xsl:template>
</xsl:stylesheet>)xsl",
    // Text in a wide encoding.
    R"xsl(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-16" indent="yes"/>
  <xsl:template match="/"><all><xsl:copy-of select="/*/*"/></all></xsl:template>
</xsl:stylesheet>)xsl",
};

std::vector<std::string> style_sheets;
std::string sheet_path;
std::string output_path;
xml_document* full_project = nullptr;

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string read_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The documentation file: lines, each followed by CR LF, none with CR, LF or NUL.
void check_output(const std::string& bytes)
{
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
            fail("the documentation does not end with CR LF:", bytes);
        if (bytes.find_first_of(std::string("\r\n\0", 3), start) != end)
            fail("a documentation line holds a CR, LF or NUL:", bytes.substr(start, end - start));
        start = end + 2;
    }
}

// The clean-up of a transform result: the lines hold no CR, LF or NUL, and joined
// with LF they are the text up to its first NUL, every line break made an LF.
void check_clean_up(const std::string& result)
{
    const std::string text = rewrite_result(result);
    const std::vector<std::string> lines = split_lines(text);
    std::string joined;
    for (const std::string& line : lines) {
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
            fail("a documentation line holds a CR, LF or NUL:", line);
        joined += line + "\n";
    }
    std::string expected = text.substr(0, text.find('\0'));
    std::string normal;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == '\r') {
            normal += '\n';
            if (i + 1 < expected.size() && expected[i + 1] == '\n')
                ++i;
        } else {
            normal += expected[i];
        }
    }
    if (!normal.empty() && normal.back() != '\n')
        normal += '\n';
    if (joined != normal)
        fail("the lines are not the text:", text);
}

void document(const xml_document& project, const std::string& sheet)
{
    fs::remove(output_path);
    try {
        documentation_run run(project, sheet);
        run.transform();
        write_lines(output_path, run.lines());
    } catch (const platform_error&) {
        return;
    }
    check_output(read_bytes(output_path));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const fs::path folder = fs::temp_directory_path() / ("kova-fuzz-documentation-" + std::to_string(getpid()));
    fs::create_directories(folder);
    static const fs::path kept_folder = folder;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(kept_folder, ignored);
    });
    sheet_path = (folder / "fuzzed.xsl").string();
    output_path = (folder / "documentation.txt").string();

    for (const fs::path& source : {fs::path(KOVA_FIXTURES), fs::path(KOVA_EXAMPLES)})
        for (const auto& entry : fs::directory_iterator(source))
            // Not the style sheet that never ends: the cancel of the console stops it.
            if (entry.path().extension() == ".xsl" && entry.path().stem() != "doc_never_ends")
                style_sheets.push_back(entry.path().string());
    std::sort(style_sheets.begin(), style_sheets.end());
    int own = 0;
    for (const char* sheet : own_style_sheets) {
        const std::string path = (folder / ("own_" + std::to_string(own++) + ".xsl")).string();
        write_bytes(path, sheet);
        style_sheets.push_back(path);
    }

    full_project = new xml_document;
    full_project->load_from_memory(read_bytes(std::string(KOVA_FIXTURES) + "/pf_full.kva"), "pf_full.kva");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    check_clean_up(rest);

    if (data[0] >= 0x80) {
        write_bytes(sheet_path, rest);
        document(*full_project, sheet_path);
        return 0;
    }
    xml_document project;
    try {
        project.load_from_memory(rest, "input.kva");
    } catch (const platform_error&) {
        return 0;
    }
    document(project, style_sheets[data[0] % style_sheets.size()]);
    return 0;
}
