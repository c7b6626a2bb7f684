#include "documentation.h"

#include "platform_error.h"
#include "xml_document.h"

#include <libexslt/exslt.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/tree.h>
#include <libxslt/imports.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace {

// Collects what libxml2 and libxslt report while one style sheet is parsed and
// applied, so that it can be raised as the command's message. A style sheet may
// report without end (xsl:message in a loop): beyond a megabyte the rest is dropped.
struct engine_messages {
    static constexpr std::size_t kept = 1 << 20;
    std::string text;

    void add(const std::string& part)
    {
        if (text.size() < kept)
            text.append(part, 0, kept - text.size());
    }

    static void generic(void* context, const char* format, ...)
    {
        char buffer[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        static_cast<engine_messages*>(context)->add(buffer);
    }

    static void structured(void* context, const xmlError* error)
    {
        if (error && error->message) {
            auto* self = static_cast<engine_messages*>(context);
            if (error->file)
                self->add(std::string(error->file) + ", line " + std::to_string(error->line) + ": ");
            self->add(error->message);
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

// Routes the engines' reports to messages for as long as it lives. libxml2's handlers
// belong to the thread that sets them: set them on the thread that runs the engine.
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
// (which style sheets commonly use), on the user-interface thread before any
// transform runs: these settings are the engines' global ones.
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
using doc_ptr = std::unique_ptr<xmlDoc, doc_deleter>;

std::unique_ptr<xsltStylesheet, stylesheet_deleter> load_style_sheet(const std::string& path,
                                                                     engine_messages& messages)
{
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

// The user's request to stop a running transform. libxslt stops a transform whose
// context is in the stopped state (it checks that state as it goes, the way it stops
// on a fatal error or xsl:message terminate="yes").
class cancellation {
public:
    void attach(xsltTransformContextPtr context)
    {
        std::lock_guard<std::mutex> hold(lock_);
        context_ = context;
        if (cancelled_)
            context_->state = XSLT_STATE_STOPPED;
    }
    void detach()
    {
        std::lock_guard<std::mutex> hold(lock_);
        context_ = nullptr;
    }
    void cancel()
    {
        std::lock_guard<std::mutex> hold(lock_);
        cancelled_ = true;
        if (context_)
            context_->state = XSLT_STATE_STOPPED;
    }
    bool cancelled() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return cancelled_;
    }

private:
    mutable std::mutex lock_;
    xsltTransformContextPtr context_ = nullptr;
    bool cancelled_ = false;
};

int append_to_text(void* text, const char* bytes, int length)
{
    static_cast<std::string*>(text)->append(bytes, static_cast<std::size_t>(length));
    return length;
}

// The result as UTF-8 text, whatever output encoding the style sheet names: the
// result is text in the system's code page. The declaration of an XML or HTML result
// names the encoding the text is really in. The result goes into the text piece by
// piece, so that its size has no limit but memory.
std::string result_text(xmlDocPtr result, xsltStylesheetPtr style, engine_messages& messages)
{
    // libxslt serialises in the encoding of the style sheet (the first of it and its
    // imports that names one), and without one in UTF-8 with a declaration that names
    // none. A style sheet that names another is given UTF-8 in its place; it was read
    // for this run only.
    const xmlChar* declared = nullptr;
    for (xsltStylesheetPtr s = style; s && !declared; s = xsltNextImport(s))
        declared = s->encoding;
    const auto* utf8 = reinterpret_cast<const xmlChar*>("UTF-8");
    if (declared && xmlStrcasecmp(declared, utf8) != 0) {
        xmlFree(style->encoding);
        style->encoding = xmlStrdup(utf8);
    }
    std::string text;
    // No encoder: the buffer receives libxml2's own UTF-8.
    xmlOutputBufferPtr buffer = xmlOutputBufferCreateIO(&append_to_text, nullptr, &text, nullptr);
    if (!buffer)
        throw platform_error("Out of memory while writing the transformation's result");
    xsltSaveResultTo(buffer, result, style);
    xmlOutputBufferFlush(buffer);
    const bool failed = buffer->error != 0;
    xmlOutputBufferClose(buffer);
    if (failed)
        throw platform_error(messages.message("The transformation's result could not be written"));
    return text;
}

// The documentation's lines: source (a copy of the project document, owned by the
// run; null when there is none) transformed by the style sheet at style_sheet, the
// four replacements made. May run on a thread of its own; returns nothing once the
// run has been cancelled.
std::vector<std::string> transform_to_lines(doc_ptr source, const std::string& style_sheet, cancellation& stop)
{
    engine_messages messages;
    capture_messages capture(messages);
    auto style = load_style_sheet(style_sheet, messages);
    if (!source)
        throw platform_error("No active document");
    std::unique_ptr<xsltTransformContext, context_deleter> context(
        xsltNewTransformContext(style.get(), source.get()));
    if (!context)
        throw platform_error(messages.message("The transformation could not be started"));
    xsltSetCtxtSecurityPrefs(security_prefs(), context.get());
    xsltSetTransformErrorFunc(context.get(), &messages, &engine_messages::generic);

    stop.attach(context.get());
    doc_ptr result(xsltApplyStylesheetUser(style.get(), source.get(), nullptr, nullptr, nullptr,
                                           context.get()));
    stop.detach();
    if (stop.cancelled())
        return {};
    if (!result || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED)
        throw platform_error(messages.message("The transformation failed"));
    return split_lines(rewrite_result(result_text(result.get(), style.get(), messages)));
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

struct documentation_run::state {
    doc_ptr source;
    cancellation stop;
};

documentation_run::documentation_run(const xml_document& document, std::string style_sheet)
    : style_sheet_(std::move(style_sheet)), state_(std::make_unique<state>())
{
    security_prefs();
    // A copy for the transform's thread: the document layer keeps its own bookkeeping
    // in the live tree's nodes, and the project may change once the run is over.
    if (document.raw()) {
        state_->source.reset(xmlCopyDoc(document.raw(), 1));
        if (!state_->source)
            throw platform_error("Out of memory while copying the document");
    }
}

documentation_run::~documentation_run() = default;

bool documentation_run::transform()
{
    lines_ = transform_to_lines(std::move(state_->source), style_sheet_, state_->stop);
    return !state_->stop.cancelled();
}

void documentation_run::cancel() { state_->stop.cancel(); }

bool documentation_run::cancelled() const { return state_->stop.cancelled(); }
