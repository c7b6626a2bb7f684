#include "view_linkages.h"

#include "conversions.h"
#include "editor_window.h"
#include "kova_application.h"
#include "view_meeting_minutes.h"
#include "view_requirement.h"
#include "view_test_case.h"

#include "System_tracking.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

Tform_linkages* form_linkages = nullptr;

namespace {

constexpr int window_width = 904;
constexpr int window_height = 613;
// Enter presses the focused button, or Ok when no button has the focus.
QPushButton* add_button(QWidget& parent, const char* component, const QString& text, const QRect& place)
{
    QPushButton* button = add_editor_button(parent, QString::fromLatin1(component), text, place);
    button->setAutoDefault(true);
    return button;
}

// A new editor window of its own (not the command's shared one) on record, which is a
// Record.
template <class Editor, class Record>
QDialog* new_editor(linkable& record)
{
    auto* editor = new Editor;
    editor->record = &static_cast<Record&>(record);
    return editor;
}

// The line of a record's text. Most texts have no line breaks, and are shown as they
// stand without the replacing that list_line_text does.
QString line_text(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos ? QString::fromStdString(text) : list_line_text(text);
}

} // namespace

Tform_linkages::Tform_linkages(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("form_linkages"));
    setWindowTitle(QStringLiteral("Linkages"));
    set_up_editor_window(*this, window_width, window_height);

    const editor_header header = add_editor_header(*this, QStringLiteral("TitleHeadingLabel"));
    Panel1 = header.panel;
    Image1 = header.image;
    TitleHeadingLabel = header.title;
    TitleDescriptionLabel = header.description;
    TitleHeadingLabel->setText(QStringLiteral("Links"));
    TitleDescriptionLabel->setText(QStringLiteral(
        "Create traces of what led to what such as which requirement is tested by what test case and which "
        "requirement came from which meeting discussion etc."));
    // The description is longer than the editors': it takes the width up to the picture
    // and a second line.
    TitleDescriptionLabel->setWordWrap(true);
    TitleDescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TitleDescriptionLabel->resize(Image1->x() - 8 - TitleDescriptionLabel->x(), 2 * TitleDescriptionLabel->height());
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/linkages.xpm")));

    Label1 = add_label(*this, "Label1", QStringLiteral("Source"), 32, 112);
    listbox_source = add_list_box(*this, "listbox_source", QRect(32, 136, 313, 201));
    Label2 = add_label(*this, "Label2", QStringLiteral("Destination"), 472, 112);
    listbox_destination = add_list_box(*this, "listbox_destination", QRect(472, 136, 313, 201));
    Label3 = add_label(*this, "Label3", QStringLiteral("Links"), 32, 368);
    listbox_links = add_list_box(*this, "listbox_links", QRect(32, 392, 313, 153));

    btn_unlink = add_button(*this, "btn_unlink", QStringLiteral("Unlink"), QRect(368, 392, 75, 25));
    btn_view = add_button(*this, "btn_view", QStringLiteral("View"), QRect(368, 136, 75, 25));
    btn_link = add_button(*this, "btn_link", QStringLiteral("Link"), QRect(808, 136, 75, 25));
    btn_ok = add_button(*this, "btn_ok", QStringLiteral("Ok"), QRect(816, 568, 75, 25));
    btn_ok->setDefault(true);

    setTabOrder(listbox_source, listbox_destination);
    setTabOrder(listbox_destination, listbox_links);
    setTabOrder(listbox_links, btn_unlink);
    setTabOrder(btn_unlink, btn_view);
    setTabOrder(btn_view, btn_link);
    setTabOrder(btn_link, btn_ok);

    // Every change of the source selection, by mouse or keyboard, shows that source's
    // links: Unlink removes by the position of a links line, so the links list must
    // never belong to another source than the one selected. A click on the line that
    // is already selected shows its links afresh too (labels changed through View).
    connect(listbox_source, &QListWidget::itemSelectionChanged, this, as_command(this, &Tform_linkages::listbox_sourceClick));
    connect(listbox_source, &QListWidget::itemClicked, this, as_command(this, &Tform_linkages::listbox_sourceClick));
    connect(btn_view, &QPushButton::clicked, this, as_command(this, &Tform_linkages::btn_viewClick));
    connect(btn_link, &QPushButton::clicked, this, as_command(this, &Tform_linkages::btn_linkClick));
    connect(btn_unlink, &QPushButton::clicked, this, as_command(this, &Tform_linkages::btn_unlinkClick));
    connect(btn_ok, &QPushButton::clicked, this, as_command(this, &Tform_linkages::btn_okClick));
}

Tform_linkages::~Tform_linkages()
{
    release_lines();
}

linkable* Tform_linkages::line_record(int row) const
{
    if (row < 0 || row >= static_cast<int>(lines_.size()))
        return nullptr;
    return lines_[static_cast<std::size_t>(row)].record;
}

QDialog* Tform_linkages::line_editor(int row) const
{
    const auto editor = editors_.find(line_record(row));
    return editor == editors_.end() ? nullptr : editor->second.get();
}

void Tform_linkages::FormShow()
{
    if (record) {
        load_record();
    } else {
        // Without a project there is nothing to list; the records of an earlier
        // showing may be gone.
        edited = nullptr;
        release_lines();
    }
}

// The lines go first, then the records they stood for and the editors made for them.
void Tform_linkages::release_lines()
{
    const QSignalBlocker quiet(listbox_source);
    listbox_source->clear();
    listbox_destination->clear();
    listbox_links->clear();
    lines_.clear();
    editors_.clear();
}

void Tform_linkages::load_record()
{
    edited = record;
    release_lines();
    const std::size_t count =
        edited->meeting_list.size() + edited->requirement_list.size() + edited->test_case_list.size();
    lines_.reserve(count);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(count));
    for (meeting_minutes& meeting : edited->meeting_list) {
        lines_.push_back({&meeting, &new_editor<Tform_meeting_minutes, meeting_minutes>});
        texts.append(line_text(DateToStr(meeting.get_date())));
    }
    for (implemented_requirement& requirement : edited->requirement_list) {
        lines_.push_back({&requirement, &new_editor<Tform_requirement, implemented_requirement>});
        texts.append(line_text(requirement.get_heading()));
    }
    for (test_case& test : edited->test_case_list) {
        lines_.push_back({&test, &new_editor<Tform_test_case, test_case>});
        texts.append(line_text(test.get_title()));
    }
    // The same texts in both lists, each added in one go.
    listbox_source->addItems(texts);
    listbox_destination->addItems(texts);
}

void Tform_linkages::refresh_links()
{
    listbox_links->clear();
    linkable* source = line_record(selected_row(*listbox_source));
    if (!source)
        return;
    for (int i = 0; i < source->link_count(); ++i)
        listbox_links->addItem(list_line_text(source->get_link(i)->get_label()));
}

void Tform_linkages::listbox_sourceClick()
{
    refresh_links();
}

// The editor of the selected source, as its own command would show it: made the first
// time this showing views the record, and shown again for it afterwards. Nothing is
// refreshed afterwards: the lines keep their texts until the next showing.
void Tform_linkages::btn_viewClick()
{
    const int row = selected_row(*listbox_source);
    if (row < 0 || row >= static_cast<int>(lines_.size()))
        return;
    const listed_record& line = lines_[static_cast<std::size_t>(row)];
    std::unique_ptr<QDialog>& editor = editors_[line.record];
    if (!editor)
        editor.reset(line.make_editor(*line.record));
    editor->exec();
}

void Tform_linkages::btn_linkClick()
{
    linkable* source = line_record(selected_row(*listbox_source));
    linkable* destination = line_record(selected_row(*listbox_destination));
    if (!source || !destination)
        return;
    source->add_link(destination);
    refresh_links();
}

void Tform_linkages::btn_unlinkClick()
{
    linkable* source = line_record(selected_row(*listbox_source));
    const int link = selected_row(*listbox_links);
    if (!source || link < 0 || link >= source->link_count())
        return;
    source->remove_link(link);
    refresh_links();
}

void Tform_linkages::btn_okClick()
{
    if (record)
        store_record();
    done(modal_result_ok);
}

void Tform_linkages::FormClose() {}

void Tform_linkages::reject()
{
    done(modal_result_cancel);
}

void Tform_linkages::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void Tform_linkages::setVisible(bool visible)
{
    if (visible && !isVisible())
        centre_on_desktop(*this);
    QDialog::setVisible(visible);
}

void Tform_linkages::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        run_command([this] { FormShow(); });
}

void Tform_linkages::keyPressEvent(QKeyEvent* event)
{
    // No Cancel button: Esc does nothing (QDialog would close).
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
