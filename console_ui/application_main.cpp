/*
 * Starts the program, runs it and takes it down again. application_main builds the application
 * object, then sets the date format and the parameters, then creates the windows and enters the
 * event loop. The windows live in global pointers that create_windows fills and destroy_windows
 * empties in the opposite order. The parameters are one list private to this code, replaced whole
 * by set_command_line and read through ParamCount and ParamStr.
 */
#include "application_main.h"

#include "conversions.h"
#include "kova_application.h"
#include "view_absent_list.h"
#include "view_condition_editor.h"
#include "view_linkages.h"
#include "view_list_of_minutes.h"
#include "view_link_to_code.h"
#include "view_main.h"
#include "view_meeting_item.h"
#include "view_meeting_minutes.h"
#include "view_post_conditions.h"
#include "view_pre_conditions.h"
#include "view_present_list.h"
#include "view_project_details.h"
#include "view_requirement.h"
#include "view_test_case.h"
#include "view_test_steps.h"
#include "view_var_dialog.h"
#include "view_var_listing.h"

namespace {
std::vector<std::string> command_line;
}

void set_command_line(const std::vector<std::string>& parameters) { command_line = parameters; }

int ParamCount() { return static_cast<int>(command_line.size()); }

std::string ParamStr(int index)
{
    // With two parameters, 1 and 2 read elements 0 and 1, while 0 and 3 give an empty string. The
    // test comes before the cast, which would turn a negative index into a huge one.
    if (index < 1 || index > ParamCount())
        return {};
    return command_line[static_cast<std::size_t>(index - 1)];
}

// Q_INIT_RESOURCE declares an outside function, so it must be used at global scope: inside the
// unnamed namespace above, the name would not link.
static void init_pictures() { Q_INIT_RESOURCE(pictures); }

void create_windows()
{
    // Comes before the first window so that the constructors can already use the pictures.
    init_pictures();
    // The order is the start-up order; the first window is the main window.
    form_main = new Tform_main;
    form_var_dialog = new Tform_var_dialog;          // 2
    form_requirement = new Tform_requirement;        // 3
    form_var_listing = new Tform_var_listing;        // 4
    form_link_to_code = new Tform_link_to_code;      // 5
    form_test_case = new Tform_test_case;            // 6
    form_pre_conditions = new Tform_pre_conditions;  // 7
    form_condition_editor = new Tform_condition_editor; // 8
    form_post_conditions = new Tform_post_conditions; // 9
    form_test_steps = new Tform_test_steps;          // 10
    form_meeting_minutes = new Tform_meeting_minutes; // 11
    form_present_list = new Tform_present_list;      // 12
    form_absent_list = new Tform_absent_list;        // 13
    form_meeting_item = new Tform_meeting_item;      // 14
    form_list_of_minutes = new Tform_list_of_minutes; // 15
    form_linkages = new Tform_linkages;              // 16
    form_project_details = new Tform_project_details; // 17, the last
}

void destroy_windows()
{
    // Deleting a null pointer does nothing, so a second call is harmless.
    delete form_project_details;
    form_project_details = nullptr;
    delete form_linkages;
    form_linkages = nullptr;
    delete form_list_of_minutes;
    form_list_of_minutes = nullptr;
    delete form_meeting_item;
    form_meeting_item = nullptr;
    delete form_absent_list;
    form_absent_list = nullptr;
    delete form_present_list;
    form_present_list = nullptr;
    delete form_meeting_minutes;
    form_meeting_minutes = nullptr;
    delete form_test_steps;
    form_test_steps = nullptr;
    delete form_post_conditions;
    form_post_conditions = nullptr;
    delete form_condition_editor;
    form_condition_editor = nullptr;
    delete form_pre_conditions;
    form_pre_conditions = nullptr;
    delete form_test_case;
    form_test_case = nullptr;
    delete form_link_to_code;
    form_link_to_code = nullptr;
    delete form_var_listing;
    form_var_listing = nullptr;
    delete form_requirement;
    form_requirement = nullptr;
    delete form_var_dialog;
    form_var_dialog = nullptr;
    delete form_main;
    form_main = nullptr;
}

int application_main(int argc, char** argv)
{
    // Qt needs the application object before any widget. As a local it also outlives the windows,
    // which are destroyed before the return.
    kova_application app(argc, argv);
    load_short_date_format_from_locale();
    // QApplication has taken out the arguments that are its own.
    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i)
        parameters.emplace_back(argv[i]);
    // Set before the windows exist, so that their constructors can already read ParamStr.
    set_command_line(parameters);
    try {
        create_windows();
        form_main->show();
        app.exec();
    } catch (...) {
        show_exception(std::current_exception());
    }
    // Reached after a normal end and after a reported exception alike.
    destroy_windows();
    return 0;
}
