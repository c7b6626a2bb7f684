// The modal-step helper itself: steps taken in order on nested and repeated windows,
// and a broken script failing quickly with every window closed instead of hanging.

#include "modal_steps.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

// A dialog with a button that opens a second dialog modally.
struct two_level_dialog : QDialog {
    // The button is a child of the dialog and is deleted by it, while inner is a plain member
    // without a parent and goes with the struct. inner_result starts at -1, which is neither
    // Rejected (0) nor Accepted (1), so a test can tell that inner was never run.
    QPushButton* open_inner = new QPushButton("Inner", this);
    QDialog inner;
    int inner_result = -1;
    two_level_dialog()
    {
        setObjectName("outer");
        inner.setObjectName("inner");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(open_inner);
        // The handler blocks in exec(), so the click that triggers it returns only after inner has
        // closed.
        connect(open_inner, &QPushButton::clicked, this, [this] { inner_result = inner.exec(); });
    }
};

TEST(modal_steps_helper, steps_run_in_order_on_nested_and_repeated_windows)
{
    two_level_dialog outer;
    std::vector<std::string> seen;
    modal_steps steps;
    // This step is still waiting inside mouseClick when the step for inner runs, which is why
    // "inner" lands between its two entries in seen.
    steps.on_window(&outer, [&](QWidget* w) {
        seen.push_back(w->objectName().toStdString());
        QTest::mouseClick(outer.open_inner, Qt::LeftButton);  // returns when inner closes
        seen.push_back("back in outer");
    });
    steps.on_window(&outer.inner, [&](QWidget* w) {
        seen.push_back(w->objectName().toStdString());
        outer.inner.accept();
    });
    // Rejecting here ends the first exec() with 0, and the second exec() can then show the same
    // dialog for the last step.
    steps.on_window(&outer, [&](QWidget*) {
        seen.push_back("outer again");
        outer.reject();
    });
    // The same window shown a second time gets a step of its own.
    steps.on_window(&outer, [&](QWidget*) {
        seen.push_back("outer shown again");
        outer.accept();
    });
    int first = -1, second = -1;
    EXPECT_TRUE(steps.run([&] {
        first = outer.exec();
        second = outer.exec();
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner", "back in outer", "outer again",
                                              "outer shown again"}));
    EXPECT_EQ(outer.inner_result, QDialog::Accepted);
    EXPECT_EQ(first, QDialog::Rejected);
    EXPECT_EQ(second, QDialog::Accepted);
    // Four steps give five entries in seen, because the first step writes two.
    EXPECT_EQ(steps.taken(), 4);
}

TEST(modal_steps_helper, pop_up_menu_step)
{
    QWidget owner;
    // The menu is declared after its owner so that it is destroyed first; the other way round,
    // owner would delete an object on the stack.
    QMenu menu(&owner);
    QAction* chosen = nullptr;
    QAction* second = nullptr;
    menu.addAction("First");
    second = menu.addAction("Second");
    modal_steps steps;
    steps.on_popup([&](QWidget* popup) {
        EXPECT_EQ(popup, &menu);
        // The menu opens with no entry highlighted: the first Down goes to First, the next to
        // Second, and Return makes exec() give back that action.
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    EXPECT_TRUE(steps.run([&] { chosen = menu.exec(QPoint(10, 10)); }));
    EXPECT_EQ(chosen, second);
}

TEST(modal_steps_helper, a_step_that_never_comes_fails_within_its_limit)
{
    QElapsedTimer clock;
    clock.start();
    bool result = true;
    // The macro catches the failure that run() reports, so this test passes only if there is
    // exactly one and its text contains the given words. result starts as true to prove that run()
    // itself returned false.
    EXPECT_NONFATAL_FAILURE(
        {
            modal_steps steps(200ms);
            steps.on_modal<QDialog>([](QDialog* d) { d->accept(); });
            result = steps.run([] {});
        },
        "did not come in time");
    EXPECT_FALSE(result);
    // The limit is 200 ms, so two seconds leave room for a slow machine and still show that the
    // wait ended.
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(modal_steps_helper, a_window_left_open_fails_and_is_closed)
{
    QDialog left_open;
    int code = -1;
    bool result = true;
    QElapsedTimer clock;
    clock.start();
    // With no step set, nothing in the script closes the dialog, and exec() would block forever if
    // the helper did not end it.
    EXPECT_NONFATAL_FAILURE(
        {
            modal_steps steps(200ms);
            result = steps.run([&] { code = left_open.exec(); });
        },
        "left open");
    EXPECT_FALSE(result);
    // A code of 0 in place of -1 shows that exec() really returned, as for a dialog that was
    // closed without being accepted.
    EXPECT_EQ(code, QDialog::Rejected);
    EXPECT_FALSE(left_open.isVisible());
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(modal_steps_helper, a_wrong_window_fails_and_everything_is_closed)
{
    two_level_dialog outer;
    bool result = true;
    // The outer dialog opens without a step of its own, so the single failure expected is the one
    // for the missing inner step, and outer must still be closed for exec() to return.
    EXPECT_NONFATAL_FAILURE(
        {
            modal_steps steps(200ms);
            // The script expects the inner dialog, but nobody opens it.
            steps.on_window(&outer.inner, [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
            result = steps.run([&] { outer.exec(); });
        },
        "did not come in time");
    EXPECT_FALSE(result);
    EXPECT_FALSE(outer.isVisible());
}

}  // namespace
