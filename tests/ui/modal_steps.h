#pragma once
// Scripted steps on modal windows and pop-up menus, for UI tests.
//
// A modal window runs its own event loop, so the test cannot act on it after the
// call that opened it: that call returns only when the window has closed. Instead
// the test lists, before the call, what it expects to come up and what to do then:
//
//   modal_steps steps;
//   steps.on_modal<Tform_requirement>([](Tform_requirement* w) {
//       QTest::keyClicks(w->edit_heading, "Login");
//       QTest::mouseClick(w->btn_ok, Qt::LeftButton);
//   });
//   steps.on_modal<QMessageBox>([](QMessageBox* box) {
//       QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
//   });
//   EXPECT_TRUE(steps.run([] { QTest::keyClick(form_main, Qt::Key_R, Qt::ControlModifier); }));
//
// run() performs the action, and meanwhile a timer polls every few milliseconds for
// QApplication::activeModalWidget() (on_modal, on_window) or activePopupWidget()
// (on_popup). When the window the next step expects is up, the step runs from its
// own zero-time timer (so a step may itself open further modal windows whose steps
// follow it in the list). Steps are taken strictly in order.
//
// A step whose window does not come within the time limit (default 2 s), a step left
// over after the action, or a modal window or pop-up left open for longer than the
// limit once every step has been taken fails the test (ADD_FAILURE) and closes every
// pop-up and modal window, so the action returns and run() gives false; a broken test
// fails in seconds instead of hanging. run() returns true when every step was taken
// and nothing was left open.
//
// Steps may also be listed for an action that returns before the window opens (for
// example one that posts an event): run() then keeps processing events until the
// steps are taken or the limit passes.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class QTimer;

class modal_steps {
public:
    explicit modal_steps(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
    ~modal_steps();
    modal_steps(const modal_steps&) = delete;
    modal_steps& operator=(const modal_steps&) = delete;

    // The next step, for the first active modal window that matches.
    modal_steps& on_modal(std::string what, std::function<bool(QWidget*)> match,
                          std::function<void(QWidget*)> step);
    // The next step, for an active modal window of class W (qobject_cast).
    template <class W, class F>
    modal_steps& on_modal(F step)
    {
        return on_modal(
            std::string("modal ") + W::staticMetaObject.className(),
            [](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
            [step](QWidget* w) { step(qobject_cast<W*>(w)); });
    }
    // The next step, for this very window when it is the active modal window.
    modal_steps& on_window(QWidget* window, std::function<void(QWidget*)> step);
    // The next step, for the active pop-up (a QMenu from a context menu, a combo's list).
    modal_steps& on_popup(std::function<void(QWidget*)> step);

    // Runs action (see above). True when every step was taken and nothing left open.
    bool run(const std::function<void()>& action);

    // Steps taken so far.
    int taken() const { return static_cast<int>(next_); }

    // Closes every pop-up and modal window (rejecting dialogs).
    static void close_all();

private:
    struct step_entry {
        std::string what;
        bool popup = false;
        std::function<bool(QWidget*)> match;
        std::function<void(QWidget*)> step;
    };
    modal_steps& add(step_entry entry);
    void poll();
    void fail(const std::string& why);
    bool expired() const;
    void restart_clock();

    std::chrono::milliseconds limit_;
    std::vector<step_entry> steps_;
    std::size_t next_ = 0;
    int pending_ = 0;                      // steps scheduled but not yet started
    std::vector<QPointer<QWidget>> busy_;  // windows whose step is running
    bool failed_ = false;
    bool running_ = false;
    std::chrono::steady_clock::time_point since_;
    QTimer* timer_ = nullptr;
};
