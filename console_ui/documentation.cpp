#include "documentation.h"

#include "platform_error.h"
#include "xml_document.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// Collects what libxml2 and libxslt report while one style sheet is parsed and
// applied, so that it can be raised as the command's message.
struct engine_messages {
    std::string text;

    static void generic(void* context, const char* format, ...)
    {
        char buffer[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        static_cast<engine_messages*>(context)->text += buffer;
    }

    static void structured(void* context, const xmlError* error)
    {
        if (error && error->message) {
            auto* self = static_cast<engine_messages*>(context);
            if (error->file)
                self->text += std::string(error->file) + ", line " + std::to_string(error->line) + ": ";
            self->text += error->message;
        }
    }

    // The collected text without trailing line breaks, or fallback.
    std::string message(const std::string& fallback) const
    {
        std::string result = text;
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
            result.pop_back();
        return result.empty() ? fallback : result;
    }
};

// Routes the engines' reports to messages for as long as it lives.
class capture_messages {
public:
    explicit capture_messages(engine_messages& messages)
    {
        xmlSetGenericErrorFunc(&messages, &engine_messages::generic);
        xmlSetStructuredErrorFunc(&messages, reinterpret_cast<xmlStructuredErrorFunc>(&engine_messages::structured));
        xsltSetGenericErrorFunc(&messages, &engine_messages::generic);
    }
    ~capture_messages()
    {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
    capture_messages(const capture_messages&) = delete;
    capture_messages& operator=(const capture_messages&) = delete;
};

// Style sheets may read files but may not write files, create folders or use the
// network. The same preferences are the default for every transform, so that nothing
// created by libxslt itself escapes them. Set up once, with the EXSLT extensions
// (which style sheets commonly use).
xsltSecurityPrefsPtr security_prefs()
{
    static xsltSecurityPrefsPtr prefs = [] {
        exsltRegisterAll();
        // Nothing libxml2 loads on a style sheet's behalf (imports, DTDs, documents)
        // goes to the network.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(p);
        return p;
    }();
    return prefs;
}

struct stylesheet_deleter {
    void operator()(xsltStylesheetPtr p) const { xsltFreeStylesheet(p); }
};
struct doc_deleter {
    void operator()(xmlDocPtr p) const { xmlFreeDoc(p); }
};
struct context_deleter {
    void operator()(xsltTransformContextPtr p) const { xsltFreeTransformContext(p); }
};

std::unique_ptr<xsltStylesheet, stylesheet_deleter> load_style_sheet(const std::string& path)
{
    security_prefs();  // in force before imports and includes are read
    engine_messages messages;
    capture_messages capture(messages);
    // Parsed as libxslt parses the style sheets it imports, entities of the style
    // sheet's DTD expanded, but never from the network.
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XSLT_PARSE_OPTIONS | XML_PARSE_NONET);
    if (!doc)
        throw platform_error(messages.message("Cannot read the style sheet " + path));
    // On success the style sheet owns doc; on failure it is ours to free.
    xsltStylesheetPtr style = xsltParseStylesheetDoc(doc);
    if (!style) {
        xmlFreeDoc(doc);
        throw platform_error(messages.message(path + " is not a valid style sheet"));
    }
    if (style->errors > 0) {
        xsltFreeStylesheet(style);
        throw platform_error(messages.message(path + " is not a valid style sheet"));
    }
    return std::unique_ptr<xsltStylesheet, stylesheet_deleter>(style);
}

std::string transform(xsltStylesheetPtr style, const xml_document& document)
{
    if (!document.raw())
        throw platform_error("No active document");
    // A copy: the document layer keeps its own bookkeeping in the live tree's nodes.
    std::unique_ptr<xmlDoc, doc_deleter> source(xmlCopyDoc(document.raw(), 1));
    if (!source)
        throw platform_error("Out of memory while copying the document");

    engine_messages messages;
    capture_messages capture(messages);
    std::unique_ptr<xsltTransformContext, context_deleter> context(
        xsltNewTransformContext(style, source.get()));
    if (!context)
        throw platform_error(messages.message("The transformation could not be started"));
    xsltSetCtxtSecurityPrefs(security_prefs(), context.get());
    xsltSetTransformErrorFunc(context.get(), &messages, &engine_messages::generic);

    std::unique_ptr<xmlDoc, doc_deleter> result(
        xsltApplyStylesheetUser(style, source.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED)
        throw platform_error(messages.message("The transformation failed"));

    xmlChar* bytes = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&bytes, &length, result.get(), style) != 0)
        throw platform_error(messages.message("The transformation's result could not be written"));
    std::string text = bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)) : std::string();
    xmlFree(bytes);
    return text;
}

void replace_all(std::string& text, const std::string& searched, const std::string& replacement)
{
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(searched, from)) != std::string::npos; from = at + searched.size())
        result.append(text, from, at - from).append(replacement);
    result.append(text, from, std::string::npos);
    text.swap(result);
}

}  // namespace

std::string rewrite_result(std::string text)
{
    replace_all(text, "&lt;", "<");
    replace_all(text, "&gt;", ">");
    replace_all(text, "<br />", "");
    replace_all(text, "<?xml version=\"1.0\"?>", "");
    return text;
}

std::vector<std::string> split_lines(const std::string& text)
{
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < end) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < end && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < end)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

void write_lines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        throw platform_error(format_text("Cannot create file %s", path));
    for (const std::string& line : lines)
        file << line << "\r\n";
    file.flush();
    if (!file)
        throw platform_error(format_text("Cannot create file %s", path));
}

void generate_documentation(const xml_document& document, const std::string& style_sheet,
                            const std::string& output)
{
    security_prefs();
    auto style = load_style_sheet(style_sheet);
    const std::string text = rewrite_result(transform(style.get(), document));
    write_lines(output, split_lines(text));
}
