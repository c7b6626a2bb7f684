#include "documentation_progress.h"

#include "documentation.h"
#include "kova_application.h"

#include <QApplication>
#include <QProgressDialog>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// A transform that ends quickly shows no window; after this long the progress window
// comes up, from which the user may cancel it.
constexpr std::chrono::milliseconds quiet_time(300);

// Runs the transform on a thread of its own while this thread keeps the windows alive.
// The progress window is modal, so the user cannot start another command meanwhile.
// False when the user cancelled: the transform has then been stopped.
bool run_in_background(documentation_run& run)
{
    QProgressDialog progress(QStringLiteral("Generating documentation..."), QStringLiteral("Cancel"),
                             0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("documentation_progress"));
    progress.setWindowTitle(QString::fromUtf8(application_title));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);

    std::exception_ptr error;
    std::mutex lock;
    std::condition_variable ended_signal;
    bool ended = false;
    std::thread worker([&] {
        try {
            run.transform();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            ended = true;
        }
        ended_signal.notify_all();
        // Ends the progress window's showing, if it has one; dropped with the window.
        QMetaObject::invokeMethod(&progress, [&progress] { progress.accept(); }, Qt::QueuedConnection);
    });

    bool quick = false;
    {
        std::unique_lock<std::mutex> hold(lock);
        quick = ended_signal.wait_for(hold, quiet_time, [&] { return ended; });
    }
    if (!quick) {
        QApplication::changeOverrideCursor(Qt::BusyCursor);
        progress.exec();
        QApplication::changeOverrideCursor(Qt::WaitCursor);
        // The window ends on its own when the transform has ended; any other ending
        // (Cancel, Esc, the close box) cancels it.
        std::lock_guard<std::mutex> hold(lock);
        if (!ended)
            run.cancel();
    }
    worker.join();
    if (run.cancelled())
        return false;
    if (error)
        std::rethrow_exception(error);
    return true;
}

} // namespace

bool generate_documentation(const xml_document& document, const std::string& style_sheet,
                            const std::string& output)
{
    busy_cursor busy;
    documentation_run run(document, style_sheet);
    if (!run_in_background(run))
        return false;
    write_lines(output, run.lines());
    return true;
}
