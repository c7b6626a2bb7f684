#include "prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QValidator>
#include <QMessageBox>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

qt_prompts qt_dialogs;
// Not owned: an installed object must stay alive until another takes its place. Null stands for
// qt_dialogs.
prompts* installed = nullptr;

QString q(const std::string& text) { return QString::fromStdString(text); }

// "Label|pattern|..." as Qt name filters. The pattern is repeated in Qt's own
// parentheses and hidden again (HideNameFilterDetails), so the user sees the label as
// given; "*.*" becomes "*" so that files without an extension are listed, as they are
// on the platform the filters were written for.
QStringList name_filters(const std::string& filter)
{
    QStringList parts = q(filter).split('|');
    QStringList result;
    // Label and pattern are taken as a pair, and a last label without a pattern is dropped:
    // "A|*.a;*.b|B" gives the single entry "A (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == "*.*")
                p = "*";
        }
        result << parts[i] + " (" + patterns.join(' ') + ")";
    }
    // An empty filter splits into one empty part, which makes no pair, so the prompt then lists
    // all files.
    if (result.isEmpty())
        result << "(*)";
    return result;
}

}  // namespace

prompts& current_prompts() { return installed ? *installed : qt_dialogs; }

prompts* install_prompts(prompts* p)
{
    prompts* previous = installed;
    installed = p;
    return previous;
}

bool PromptForFileName(std::string& file_name, const std::string& filter,
                       const std::string& default_extension, const std::string& title,
                       const std::string& initial_folder, bool save)
{
    return current_prompts().prompt_for_file_name(file_name, filter, default_extension, title,
                                                  initial_folder, save);
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value)
{
    return current_prompts().input_query(caption, prompt, value);
}

void show_error_message(const std::string& text, const std::string& caption)
{
    current_prompts().show_error(text, caption);
}

void show_warning_message(const std::string& text, const std::string& caption)
{
    current_prompts().show_warning(text, caption);
}

bool qt_prompts::prompt_for_file_name(std::string& file_name, const std::string& filter,
                                      const std::string& default_extension,
                                      const std::string& title,
                                      const std::string& initial_folder, bool save)
{
    QFileDialog dialog(QApplication::activeWindow(), q(title));
    // Set before the other properties, as Qt asks for this option.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(name_filters(filter));
    QString suffix = q(default_extension);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (!initial_folder.empty())
        dialog.setDirectory(q(initial_folder));
    // Comes after the folder, because selecting an absolute path moves the dialog to that path's
    // own folder.
    if (!file_name.empty())
        dialog.selectFile(q(file_name));
    // Cancelling leaves file_name as the caller passed it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    file_name = dialog.selectedFiles().first().toStdString();
    return true;
}

namespace {

// The user types at most 255 characters into the text query. A longer text that the
// entry starts with (one a project file holds) is shown and given back whole; while
// the text is longer than 255 characters, nothing that would make it longer is taken.
class typed_length_limit : public QValidator
{
public:
    static constexpr int limit = 255;

    explicit typed_length_limit(QLineEdit& entry)
        : QValidator(&entry), length_(entry.text().size())
    {
        // textChanged arrives after an edit has been taken, so while validate judges an edit,
        // length_ still holds the length before it.
        connect(&entry, &QLineEdit::textChanged, this, [this](const QString& text) { length_ = text.size(); });
    }

    State validate(QString& input, int&) const override
    {
        // With 300 characters held, deleting ten is accepted and the bound becomes 290; once the
        // text is down to 255 or less, the bound stays at 255.
        return input.size() <= std::max<qsizetype>(limit, length_) ? Acceptable : Invalid;
    }

private:
    qsizetype length_;  // of the text the entry holds
};

} // namespace

bool qt_prompts::input_query(const std::string& caption, const std::string& prompt,
                             std::string& value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(q(caption));
    dialog.setLabelText(q(prompt));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(q(value));
    // The entry starts with all of its text selected.
    if (auto* entry = dialog.findChild<QLineEdit*>()) {
        // Raised before the text is set, since a line edit cuts its text at the maximum length.
        entry->setMaxLength(std::max<int>(typed_length_limit::limit, q(value).size()));
        entry->setValidator(new typed_length_limit(*entry));
        // Set again because setTextValue filled the entry under its earlier maximum length, which
        // may have cut a very long text.
        entry->setText(q(value));
        entry->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue().toStdString();
    return true;
}

namespace {

// The position at or before at that does not fall between the two halves of a
// character outside the basic plane.
qsizetype character_start(const QString& text, qsizetype at)
{
    if (at > 0 && at < text.size() && text[at].isLowSurrogate())
        --at;
    return at;
}

QString shortened_word(const QString& word)
{
    const qsizetype head = character_start(word, readable_word_head);
    qsizetype tail = character_start(word, word.size() - readable_word_tail);
    const qsizetype slash = word.lastIndexOf(QLatin1Char('/'));
    if (slash > head && slash < tail && word.size() - slash <= readable_name_length)
        tail = slash;
    return word.left(head) + QStringLiteral("...") + word.mid(tail);
}

// line with each of its words that is too long shortened.
QString shortened_words(const QString& line)
{
    QString result;
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype end = start;
        while (end < line.size() && !line[end].isSpace())
            ++end;
        const qsizetype length = end - start;
        result += length > readable_word_length ? shortened_word(line.mid(start, length)) : line.mid(start, length);
        while (end < line.size() && line[end].isSpace())
            result += line[end++];
        start = end;
    }
    return result;
}

} // namespace

QString readable_part(const QString& text)
{
    const QStringList lines = text.split('\n');
    QStringList shown;
    qsizetype characters = 0;
    bool changed = false;
    bool cut = false;
    for (QString line : lines) {
        if (shown.size() == readable_lines || characters >= readable_characters) {
            cut = true;
            break;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        const QString readable = shortened_words(line);
        changed = changed || readable != line;
        line = readable;
        qsizetype room = readable_characters - characters;
        if (line.size() > room) {
            room = character_start(line, room);
            line = line.left(room) + QStringLiteral("...");
            cut = true;
        }
        characters += line.size();
        shown << line;
    }
    if (!cut)
        return changed ? shown.join('\n') : text;
    const qsizetype left_out = lines.size() - shown.size();
    shown << QString();
    if (left_out == 0)
        shown << QStringLiteral("(The rest of the message was left out.)");
    else if (left_out == 1)
        shown << QStringLiteral("(The rest of the message, 1 more line, was left out.)");
    else
        shown << QStringLiteral("(The rest of the message, %1 more lines, was left out.)").arg(left_out);
    return shown.join('\n');
}

namespace {

// The box wraps a line where the text may be broken (at a blank, after a "/" or a
// "-"). A longer run without such a place would make the box as wide as the screen,
// or wider, and wrap every line anywhere: it gets an invisible place to break (a
// zero-width space) every unbroken_length characters.
constexpr qsizetype unbroken_length = 40;

QString breakable(const QString& text)
{
    QString result;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = breaks.toNextBoundary();
        if (end < 0)
            end = text.size();
        qsizetype at = start;
        while (end - at > unbroken_length) {
            qsizetype piece = unbroken_length;
            if (text[at + piece].isLowSurrogate())
                --piece;
            result += QStringView(text).mid(at, piece);
            result += QChar(0x200B);
            at += piece;
        }
        result += QStringView(text).mid(at, end - at);
        start = end;
    }
    return result;
}

void show_message_box(QMessageBox::Icon icon, const std::string& text, const std::string& caption)
{
    // Plain text: a message is never read as markup.
    QMessageBox box(icon, q(caption), breakable(readable_part(q(text))), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void qt_prompts::show_error(const std::string& text, const std::string& caption)
{
    show_message_box(QMessageBox::Critical, text, caption);
}

void qt_prompts::show_warning(const std::string& text, const std::string& caption)
{
    show_message_box(QMessageBox::Warning, text, caption);
}

scripted_prompts::scripted_prompts() { previous_ = install_prompts(this); }

// Nested instances must be destroyed in reverse order of construction, or a pointer to a destroyed
// one is installed again.
scripted_prompts::~scripted_prompts() { install_prompts(previous_); }

void scripted_prompts::answer_file(std::optional<std::string> path)
{
    file_answers_.given.push_back(std::move(path));
}

void scripted_prompts::answer_query(std::optional<std::string> value)
{
    query_answers_.given.push_back(std::move(value));
}

bool scripted_prompts::prompt_for_file_name(std::string& file_name, const std::string& filter,
                                            const std::string& default_extension,
                                            const std::string& title,
                                            const std::string& initial_folder, bool save)
{
    // Recorded before the answer is taken, since take_answer overwrites file_name; a cancelled or
    // unanswered prompt is recorded as well.
    file_prompts.push_back({file_name, filter, default_extension, title, initial_folder, save});
    return take_answer(file_answers_, file_name);
}

bool scripted_prompts::input_query(const std::string& caption, const std::string& prompt,
                                   std::string& value)
{
    queries.push_back({caption, prompt, value});
    return take_answer(query_answers_, value);
}

bool scripted_prompts::take_answer(answer_queue& kind, std::string& text)
{
    // Answers are not erased, only passed by next, so more can be queued after earlier ones were
    // used up.
    if (kind.next >= kind.given.size()) {
        ++unanswered;
        return false;
    }
    // A scripted cancel is used up like any other answer, but does not add to unanswered.
    const std::optional<std::string>& answer = kind.given[kind.next++];
    if (!answer)
        return false;
    text = *answer;
    return true;
}

void scripted_prompts::show_error(const std::string& text, const std::string& caption)
{
    messages.push_back({text, caption, false});
}

void scripted_prompts::show_warning(const std::string& text, const std::string& caption)
{
    messages.push_back({text, caption, true});
}
