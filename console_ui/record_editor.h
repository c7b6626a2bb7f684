#pragma once
// The record an editor works on, written once for all editors.
//
// An editor derives through record_editor<its record type, its window base>, where the
// base is Tform_var_dialog (one record, its own controls) or Tform_var_listing (a list
// that a record holds), and overrides two hooks:
//
//     class Tform_meeting_item : public record_editor<meeting_item, Tform_var_dialog>
//     {
//         Q_OBJECT
//     public:
//         explicit Tform_meeting_item(QWidget* owner = nullptr);  // : record_editor(owner)
//     protected:
//         void load_record() override;   // fill the controls (or lines) from *edited
//         void store_record() override;  // on Ok: write the controls into *edited
//     };
//
// The constructor sets the caption, heading, description and Image1's picture (a
// list editor also Label1's text and the clicks of Add..., Edit... and Remove), and
// places its own controls; buttons of its own come from add_editor_button
// (editor_window.h), since a single-record editor's buttons must not be auto-default.
//
// The caller sets record and shows the editor modally (exec(); exec_on below does
// both), which returns 1 for Ok and 2 for Cancel, Esc and the close box. When the editor is shown with record
// set, edited := record and a snapshot of the record is pushed onto backup before
// load_record runs. Cancel and Esc assign the snapshot back to *edited
// (restore_record: this undoes also what sub-editors opened from here changed and
// accepted); Ok and the close box drop it. So no editor handles snapshots itself and
// backup is empty between showings. A list editor whose buttons change the record at
// once leaves store_record empty.

#include <stack>

// Shows editor modally on record and lets go of the record afterwards: the record may
// be one that the command discards when it ends, or one that a later Remove takes
// away. Returns the modal result.
template <class Editor, class Record>
int exec_on(Editor& editor, Record* record)
{
    editor.record = record;
    const int result = editor.exec();
    editor.record = nullptr;
    return result;
}

template <class Record, class Base>
class record_editor : public Base
{
public:
    using Base::Base;

    Record* record = nullptr;  // the record to edit, set by the caller; not owned
    Record* edited = nullptr;  // the record of the current showing
    std::stack<Record> backup; // the snapshot of the current showing

protected:
    void restore_record() override
    {
        if (backup.empty())
            return;
        *edited = backup.top();
        backup.pop();
    }

private:
    bool has_record() const override { return record != nullptr; }

    void take_snapshot() override
    {
        edited = record;
        backup.push(*record);
    }

    void drop_snapshot() override { backup = {}; }
};
