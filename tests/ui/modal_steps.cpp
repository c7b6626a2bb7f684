/*
 * Drives modal dialogs and pop-ups from a test while the code under test sits in their nested
 * event loops. Steps are queued in order first; run() then starts a timer and calls the action,
 * and poll() matches the window on top against the next step and schedules that step. The counters
 * next_ and pending_ and the list busy_ tell poll() and run() how far things have come. A wait
 * beyond the limit, or a window left open, goes to fail(), which closes everything so that blocked
 * calls can return.
 */
#include "modal_steps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QTimer>

#include <algorithm>

modal_steps::modal_steps(std::chrono::milliseconds limit) : limit_(limit)
{
    timer_ = new QTimer;
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
}

modal_steps::~modal_steps()
{
    timer_->stop();
    delete timer_;
}

modal_steps& modal_steps::add(step_entry entry)
{
    steps_.push_back(std::move(entry));
    return *this;
}

// match is asked again on every poll until it returns true, so it should have no side effects.
modal_steps& modal_steps::on_modal(std::string what, std::function<bool(QWidget*)> match,
                                   std::function<void(QWidget*)> step)
{
    return add({std::move(what), false, std::move(match), std::move(step)});
}

modal_steps& modal_steps::on_window(QWidget* window, std::function<void(QWidget*)> step)
{
    // If the window is deleted before its turn, the pointer turns null and matches no candidate.
    // The description is built now, so window must be alive at this call.
    QPointer<QWidget> target(window);
    std::string what = "modal window " + window->objectName().toStdString() + " (" +
                       window->metaObject()->className() + ")";
    return add({what, false, [target](QWidget* w) { return w == target.data(); },
                std::move(step)});
}

modal_steps& modal_steps::on_popup(std::function<void(QWidget*)> step)
{
    return add({"pop-up", true, [](QWidget*) { return true; }, std::move(step)});
}

void modal_steps::restart_clock() { since_ = std::chrono::steady_clock::now(); }

bool modal_steps::expired() const { return std::chrono::steady_clock::now() - since_ > limit_; }

void modal_steps::close_all()
{
    // Bounded: a window that refuses to close must not keep us here.
    for (int guard = 0; guard < 100; ++guard) {
        // Pop-ups go first, since they lie over the modal windows.
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        // A dialog may override reject() and stay up; hiding it also ends its exec().
        if (modal->isVisible())
            modal->hide();
    }
}

void modal_steps::fail(const std::string& why)
{
    // The first fault is the one to report; what follows from it is noise.
    if (!failed_)
        ADD_FAILURE() << why;
    // Set before closing, so that a poll arriving meanwhile takes the closing path only.
    failed_ = true;
    close_all();
}

void modal_steps::poll()
{
    if (failed_) {
        // Anything a running step opens after the failure is closed as well.
        close_all();
        return;
    }
    // One step at a time: a matched step must start before the next is looked for.
    if (pending_ > 0)
        return;
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    auto is_busy = [this](QWidget* w) {
        return std::find(busy_.begin(), busy_.end(), QPointer<QWidget>(w)) != busy_.end();
    };

    if (next_ < steps_.size()) {
        step_entry& entry = steps_[next_];
        // A modal step has to wait while a pop-up is up.
        QWidget* candidate = entry.popup ? popup : (popup ? nullptr : modal);
        if (candidate && candidate->isVisible() && !is_busy(candidate) && entry.match(candidate)) {
            ++next_;
            ++pending_;
            QPointer<QWidget> target(candidate);
            // Copies, because a step that adds further steps may reallocate steps_ and leave entry
            // dangling.
            std::function<void(QWidget*)> step = entry.step;
            std::string what = entry.what;
            // Run from its own event rather than inside poll(), so the timer can go on firing
            // while the step blocks in a nested dialog.
            QTimer::singleShot(0, [this, target, step, what] {
                --pending_;
                restart_clock();
                if (!target) {
                    fail("the window of step '" + what + "' was gone before its step ran");
                    return;
                }
                // Keeps the window from being matched again, or reported as left open, while its
                // step runs.
                busy_.push_back(target);
                step(target.data());
                // If the step deleted the window, target and its entry are both null and still
                // compare equal.
                busy_.erase(std::find(busy_.begin(), busy_.end(), target));
                restart_clock();
            });
            return;
        }
        if (expired()) {
            std::string seen = popup ? std::string("a pop-up ") + popup->metaObject()->className()
                               : modal ? std::string("modal ") + modal->metaObject()->className() +
                                             " \"" + modal->windowTitle().toStdString() + "\""
                                       : std::string("no modal window");
            // next_ counts from zero, so next_ == 0 is reported as step 1.
            fail("step " + std::to_string(next_ + 1) + " (" + entry.what +
                 ") did not come in time; up: " + seen);
        }
        return;
    }

    // Every step taken: nothing may stay open, apart from windows whose step is still
    // running (they are waiting for a nested window to close).
    QWidget* open = popup ? popup : modal;
    if (open && !is_busy(open)) {
        if (expired())
            fail(std::string("a window was left open: ") + open->metaObject()->className() +
                 " \"" + open->windowTitle().toStdString() + "\"");
    } else {
        // Restarted while all is well, so a window that stays behind gets the full limit to close.
        restart_clock();
    }
}

bool modal_steps::run(const std::function<void()>& action)
{
    // next_ is not reset: after two steps taken, a second run() goes on with the third one added.
    failed_ = false;
    restart_clock();
    timer_->start();
    action();
    // Steps still to come, or a step still scheduled: wait for them, within the limit.
    while (!failed_ && (next_ < steps_.size() || pending_ > 0 || !busy_.empty())) {
        // The polling timer wakes this up every few milliseconds.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (next_ >= steps_.size() && pending_ == 0 && busy_.empty())
            break;
        if (next_ < steps_.size() && pending_ == 0 && busy_.empty() && expired()) {
            fail("step " + std::to_string(next_ + 1) + " (" + steps_[next_].what +
                 ") did not come in time after the action had returned");
        }
    }
    // What the last steps did may still be settling (a dialog closing): look once more.
    QApplication::processEvents();
    if (!failed_) {
        QWidget* open = QApplication::activePopupWidget();
        if (!open)
            open = QApplication::activeModalWidget();
        if (open)
            fail(std::string("a window was left open after the action: ") +
                 open->metaObject()->className() + " \"" + open->windowTitle().toStdString() +
                 "\"");
    }
    timer_->stop();
    return !failed_;
}
