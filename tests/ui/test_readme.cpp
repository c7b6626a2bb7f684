// The README as a newcomer reads it beside the program: its table of shortcuts holds
// every key of the real main window's menus, and no other.

#include "ui_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace {

using key_and_command = std::pair<std::string, std::string>;

// A caption as the README names it: no access letter, no "...".
std::string plain(const QString& caption)
{
    std::string text = QString(caption).remove('&').toStdString();
    if (text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0)
        text.resize(text.size() - 3);
    return text;
}

// Every item with a shortcut under menu, as "Menu > Submenu > Item".
void collect(const QMenu* menu, const std::string& path, std::set<key_and_command>& keys)
{
    for (const QAction* action : menu->actions()) {
        const std::string here = path + " > " + plain(action->text());
        if (action->menu())
            collect(action->menu(), here, keys);
        else if (!action->shortcut().isEmpty())
            keys.insert({action->shortcut().toString(QKeySequence::PortableText).toStdString(), here});
    }
}

// The rows of the README's table of shortcuts: its first two columns.
std::set<key_and_command> readme_shortcuts()
{
    std::ifstream in(std::string(KOVA_EXAMPLES) + "/../README.md");
    std::set<key_and_command> rows;
    bool in_section = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("### ", 0) == 0)
            in_section = line == "### Menus and shortcuts";
        else if (in_section && line.rfind("| ", 0) == 0 && line.rfind("| Key |", 0) != 0) {
            const std::size_t second = line.find(" | ", 2);
            const std::size_t third = line.find(" |", second + 3);
            if (second != std::string::npos && third != std::string::npos)
                rows.insert({line.substr(2, second - 2), line.substr(second + 3, third - second - 3)});
        }
    }
    return rows;
}

class readme : public windows {};

TEST_F(readme, lists_every_shortcut_of_the_menus)
{
    std::set<key_and_command> menus;
    for (const QAction* action : form_main->menuBar()->actions())
        collect(action->menu(), plain(action->text()), menus);
    ASSERT_GE(menus.size(), 12u) << "the menus hold their items";
    EXPECT_EQ(readme_shortcuts(), menus);
}

} // namespace
