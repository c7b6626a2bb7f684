#pragma once
// The platform's prompts: the file-name prompt, the one-line text query and the
// message box. The console calls only the free functions below; they go to the
// installed implementation, which is Qt's own dialogs unless a test has installed
// scripted answers (scripted_prompts).

#include <QString>

#include <optional>
#include <string>
#include <vector>

class prompts {
public:
    virtual ~prompts() = default;
    // See PromptForFileName.
    virtual bool prompt_for_file_name(std::string& file_name, const std::string& filter,
                                      const std::string& default_extension,
                                      const std::string& title,
                                      const std::string& initial_folder, bool save) = 0;
    // See InputQuery.
    virtual bool input_query(const std::string& caption, const std::string& prompt,
                             std::string& value) = 0;
    // A message box with one OK button and an error icon.
    virtual void show_error(const std::string& text, const std::string& caption) = 0;
    // The same with a warning icon: what the command did has been done, with a caveat.
    virtual void show_warning(const std::string& text, const std::string& caption) = 0;
};

// The prompts now in use (Qt's unless a test has installed others).
prompts& current_prompts();
// Installs p; null goes back to Qt's dialogs. Returns the previous one (null for Qt's).
prompts* install_prompts(prompts* p);

// The file-name prompt. file_name is the name it starts with and, when the user
// confirms, the chosen path. filter is "Label|pattern" (pairs may repeat:
// "A|*.a|B|*.b"); default_extension (".kva" or "kva", may be empty) is added to a name
// typed without one; initial_folder may be empty. A save prompt asks before replacing
// an existing file; an open prompt accepts a name that does not exist.
// Returns true when the user confirmed.
bool PromptForFileName(std::string& file_name, const std::string& filter,
                       const std::string& default_extension, const std::string& title,
                       const std::string& initial_folder, bool save);
// The one-line text query: value is the starting text and, on OK, the entered text.
// Returns true on OK.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// The application's error message box (caption, one OK button, error icon).
void show_error_message(const std::string& text, const std::string& caption);
// The application's warning message box (caption, one OK button, warning icon).
void show_warning_message(const std::string& text, const std::string& caption);

// What the message box shows of a text. The box wraps long lines; the program's own
// messages are shown whole, but for a word (a run of characters without blanks, such
// as a path) longer than readable_word_length, which is shortened in its middle: its
// first readable_word_head characters, "...", then its last readable_word_tail
// characters, or more to keep a path's file name whole (its end from its last "/"),
// up to readable_name_length.
//
// A text from outside may be huge (an engine's report of thousands of lines, a
// parser's message quoting a line of a megabyte): of such a text at most
// readable_lines lines and readable_characters characters in all are shown, the line
// where the characters run out cut with "...", and then a line saying that the rest
// was left out.
inline constexpr qsizetype readable_word_length = 400;
inline constexpr qsizetype readable_word_head = 100;
inline constexpr qsizetype readable_word_tail = 200;
inline constexpr qsizetype readable_name_length = 270;
inline constexpr qsizetype readable_lines = 12;
inline constexpr qsizetype readable_characters = 1200;
QString readable_part(const QString& text);

// Qt's dialogs.
class qt_prompts : public prompts {
public:
    bool prompt_for_file_name(std::string& file_name, const std::string& filter,
                              const std::string& default_extension, const std::string& title,
                              const std::string& initial_folder, bool save) override;
    bool input_query(const std::string& caption, const std::string& prompt,
                     std::string& value) override;
    void show_error(const std::string& text, const std::string& caption) override;
    void show_warning(const std::string& text, const std::string& caption) override;
};

// Scripted answers for tests. Constructing one installs it; destroying it puts back
// what was installed before. Every prompt is recorded with what it was asked; the
// answers are taken in order, per kind. A prompt with no answer left is cancelled and
// counted in `unanswered`.
//
//   scripted_prompts answers;
//   answers.answer_file("/tmp/x.kva");       // next file prompt: confirmed with this path
//   answers.answer_file(std::nullopt);       // the one after: cancelled
//   ... drive the window ...
//   EXPECT_EQ(answers.file_prompts.at(0).title, "Save project");
//   EXPECT_EQ(answers.messages.at(0).text, "No active document");
class scripted_prompts : public prompts {
public:
    struct file_prompt {
        std::string file_name;  // the name the prompt started with
        std::string filter;
        std::string default_extension;
        std::string title;
        std::string initial_folder;
        bool save = false;
    };
    struct text_query {
        std::string caption;
        std::string prompt;
        std::string value;  // the text the query started with
    };
    struct message {
        std::string text;
        std::string caption;
        bool warning = false;  // a warning box, not an error box
    };

    scripted_prompts();
    ~scripted_prompts() override;
    scripted_prompts(const scripted_prompts&) = delete;
    scripted_prompts& operator=(const scripted_prompts&) = delete;

    // The next file prompt's answer: a path confirms, nullopt cancels.
    void answer_file(std::optional<std::string> path);
    // The next text query's answer: a text confirms, nullopt cancels.
    void answer_query(std::optional<std::string> value);

    std::vector<file_prompt> file_prompts;
    std::vector<text_query> queries;
    std::vector<message> messages;
    int unanswered = 0;

    bool prompt_for_file_name(std::string& file_name, const std::string& filter,
                              const std::string& default_extension, const std::string& title,
                              const std::string& initial_folder, bool save) override;
    bool input_query(const std::string& caption, const std::string& prompt,
                     std::string& value) override;
    void show_error(const std::string& text, const std::string& caption) override;
    void show_warning(const std::string& text, const std::string& caption) override;

private:
    // The answers of one kind of prompt, taken in order.
    struct answer_queue {
        std::vector<std::optional<std::string>> given;
        std::size_t next = 0;
    };
    // Takes the next answer of kind into text; false when it cancels or none is left
    // (counted in unanswered).
    bool take_answer(answer_queue& kind, std::string& text);

    answer_queue file_answers_;
    answer_queue query_answers_;
    prompts* previous_ = nullptr;
};
