#include "editor_window.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextDocument>
#include <QVariant>

#include <limits>

namespace {

constexpr int header_height = 64;
constexpr int picture_width = 64;

} // namespace

void set_up_editor_window(QDialog& dialog, int width, int height)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(width, height);

    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);

    // 8 point at 96 dots per inch, whatever the desktop's font size.
    QFont font = dialog.font();
    font.setPixelSize(11);
    dialog.setFont(font);
}

editor_header add_editor_header(QDialog& dialog, const QString& title_name)
{
    editor_header header{};

    header.panel = new QFrame(&dialog);
    header.panel->setObjectName(QStringLiteral("Panel1"));
    header.panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    header.panel->setLineWidth(1);
    header.panel->setAutoFillBackground(true);
    header.panel->setGeometry(0, 0, dialog.width(), header_height);

    // Docked right inside the border.
    header.image = new QLabel(header.panel);
    header.image->setObjectName(QStringLiteral("Image1"));
    header.image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    header.image->setGeometry(dialog.width() - 1 - picture_width, 1, picture_width, header_height - 2);

    header.title = new QLabel(header.panel);
    header.title->setObjectName(title_name);
    QFont bold = header.title->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    header.title->setFont(bold);
    header.title->setGeometry(16, 8, 593, 16);

    header.description = new QLabel(header.panel);
    header.description->setObjectName(QStringLiteral("TitleDescriptionLabel"));
    header.description->setGeometry(16, 32, 585, 13);

    return header;
}

QPushButton* add_editor_button(QWidget& parent, const QString& name, const QString& text, const QRect& place)
{
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void centre_on_desktop(QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

QLabel* add_label(QWidget& parent, const char* component, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QString::fromLatin1(component));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit* add_edit(QWidget& parent, const char* component, const QRect& place)
{
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(QString::fromLatin1(component));
    edit->setGeometry(place);
    edit->setMaxLength(std::numeric_limits<int>::max());
    // Flat, with the single-line border of the memos (a plain frame in the text
    // colour), not the style's rounded, shaded frame.
    edit->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid palette(window-text); }"));
    return edit;
}

QPlainTextEdit* add_memo(QWidget& parent, const char* component, const QRect& place)
{
    auto* memo = new QPlainTextEdit(&parent);
    memo->setObjectName(QString::fromLatin1(component));
    memo->setGeometry(place);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setTabChangesFocus(true);
    return memo;
}

namespace {

// The record's text the memo was given, and the memo's lines as they were then.
const char* const given_text = "kova_given_text";
const char* const given_lines = "kova_given_lines";

// The memo's lines as the document holds them, joined with separator. Not
// toPlainText(), which gives a no-break space as a blank and a line or paragraph
// separator inside a line as a line break.
QString memo_lines(const QPlainTextEdit& memo, const QString& separator)
{
    QString text;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
        if (block != memo.document()->begin())
            text += separator;
        text += block.text();
    }
    return text;
}

} // namespace

std::string memo_text(const QPlainTextEdit& memo)
{
    // A text the memo cannot hold as it is (a paragraph separator or a CR, which the
    // memo takes as line breaks; bytes that are not UTF-8) comes back as it was
    // given while the memo still shows it unchanged.
    const QVariant given = memo.property(given_text);
    if (given.isValid() && memo_lines(memo, QStringLiteral("\n")) == memo.property(given_lines).toString())
        return given.toByteArray().toStdString();
    return memo_lines(memo, QStringLiteral("\r\n")).toStdString();
}

void set_memo_text(QPlainTextEdit& memo, const std::string& text)
{
    memo.setPlainText(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // What the memo gives back while unchanged: the text with its lines (split at CR
    // LF or LF) separated by CR LF, every other character as it is.
    std::string given;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            given += '\r';
        given += text[i];
    }
    memo.setProperty(given_text, QByteArray::fromStdString(given));
    memo.setProperty(given_lines, memo_lines(memo, QStringLiteral("\n")));
}

namespace {

// Every line of a list box is 13 pixels high, whatever the style would give.
class fixed_line_height : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), 13};
    }
};

} // namespace

QListWidget* add_list_box(QWidget& parent, const char* component, const QRect& place)
{
    auto* list = new QListWidget(&parent);
    list->setObjectName(QString::fromLatin1(component));
    list->setGeometry(place);
    list->setFrameStyle(QFrame::Box | QFrame::Plain);  // flat: a single-line border without bevels
    list->setItemDelegate(new fixed_line_height(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    list->setUniformItemSizes(true);
    show_current_line_only_when_selected(*list);
    return list;
}

namespace {

// A view whose current line was never set (or was dropped by a refill) makes its
// first line current, without selecting it, when it takes the focus. Setting "no
// current line" as the focus comes in keeps it from doing so.
//
// A view with no current line takes every key that moves as a move to the first line,
// so that End would select the first line. End goes on from the first line instead:
// it reaches the last line with one press.
class no_current_line_on_focus : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* list = static_cast<QAbstractItemView*>(watched);
        if (event->type() == QEvent::FocusIn) {
            if (!list->currentIndex().isValid() && !list->selectionModel()->hasSelection())
                list->setCurrentIndex(QModelIndex());
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_End) {
            QAbstractItemModel* lines = list->model();
            if (!list->currentIndex().isValid() && lines && lines->rowCount(list->rootIndex()) > 0)
                list->selectionModel()->setCurrentIndex(lines->index(0, 0, list->rootIndex()),
                                                        QItemSelectionModel::NoUpdate);
        }
        return false;
    }
};

} // namespace

void show_current_line_only_when_selected(QAbstractItemView& list)
{
    // The style draws the current line as if it were selected, and the first Down
    // goes on from it to the next line. So no line is current until one is selected
    // (the first Down then selects the first line), and the current line goes with
    // the selection (a view keeps it when its selection is cleared).
    list.installEventFilter(new no_current_line_on_focus(&list));
    QItemSelectionModel* selection = list.selectionModel();
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, &list, [selection] {
        if (!selection->hasSelection() && selection->currentIndex().isValid())
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}

int selected_row(const QListWidget& list)
{
    // Not currentRow(): a list box makes its first line current, without selecting it,
    // when it takes the focus from the keyboard.
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

QString list_line_text(const std::string& text)
{
    QString line = QString::fromStdString(text);
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}
