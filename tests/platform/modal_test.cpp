// The scripted modal windows the tests answer dialogs through: each dialog
// is shown modally as exec() shows it and closed again before run() returns.
#include "common/doubles.h"
#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each case queues at most one handler beside a fallback and runs one dialog. It then checks the
// code the dialog ends with, that the dialog is closed and not modal, and whether an answer saw it
// shown.
TEST(ScriptedModals, HandlersAnswerInTurnThenTheFallbackThenEsc)
{
    using Handler = testenv::ScriptedModals::Handler;
    struct Case {
        const char* what;
        Handler handler;      // queued for the dialog; empty: none queued
        // Used when nothing is queued; when empty, the dialog is left to close as Rejected.
        Handler fallback;
        int result;
    };
    const Case cases[] = {
        {"accepted", [](QDialog& d) { d.accept(); }, {}, QDialog::Accepted},
        {"rejected", [](QDialog& d) { d.reject(); }, {}, QDialog::Rejected},
        {"closed with a code", [](QDialog& d) { d.done(7); }, {}, 7},
        {"a button clicked", [](QDialog& d) { d.findChild<QPushButton*>()->click(); }, {}, QDialog::Accepted},
        {"left open", [](QDialog& d) { d.setWindowTitle(QStringLiteral("x")); }, {}, QDialog::Rejected},
        {"nothing queued", {}, {}, QDialog::Rejected},
        {"nothing queued, a fallback", {}, [](QDialog& d) { d.accept(); }, QDialog::Accepted},
        {"queued before the fallback", [](QDialog& d) { d.done(3); }, [](QDialog& d) { d.accept(); }, 3},
    };
    for (const Case& c : cases) {
        // Each answer first notes whether the dialog shows as exec() shows
        // it: visible, the modal window, no result yet.
        bool answered = false, shownModally = false;
        // Wraps a handler so that each call is noted before it answers; an empty handler stays
        // empty, so "none queued" still reaches ScriptedModals.
        auto watched = [&](Handler h) -> Handler {
            if (!h)
                return {};
            // h is captured by copy because the wrapper is stored past this call; the flags are
            // shared by reference and read after run().
            return [&, h](QDialog& d) {
                answered = true;
                // A zero result shows run() cleared the Accepted set below before the answer ran.
                shownModally = d.isVisible() && QApplication::activeModalWidget() == &d && d.result() == 0;
                h(d);
            };
        };
        testenv::ScriptedModals modals;
        modals.fallback = watched(c.fallback);
        if (c.handler)
            modals.onNext(watched(c.handler));
        QDialog dialog;
        auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.setResult(QDialog::Accepted); // a result left from an earlier run is cleared
        EXPECT_EQ(modals.run(dialog), c.result) << c.what;
        EXPECT_EQ(dialog.result(), c.result) << c.what;
        EXPECT_FALSE(dialog.isVisible()) << c.what;
        EXPECT_FALSE(dialog.testAttribute(Qt::WA_ShowModal)) << c.what << ": modality as before";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        // With both empty, nothing answers.
        EXPECT_EQ(answered, c.handler || c.fallback) << c.what;
        EXPECT_EQ(shownModally, answered) << c.what;
        // The queued handler is used up even when it leaves the dialog open.
        EXPECT_TRUE(modals.handlers.empty()) << c.what;
        EXPECT_EQ(modals.shown, QStringList{QStringLiteral("QDialog")}) << c.what;
    }
}

// Handlers are taken in the order queued, one per dialog.
TEST(ScriptedModals, EachDialogTakesTheNextHandler)
{
    testenv::ScriptedModals modals;
    QStringList order;
    modals.onNext([&](QDialog& d) { order << d.windowTitle(); d.done(1); });
    modals.onNext([&](QDialog& d) { order << d.windowTitle(); d.done(2); });
    QDialog first, second, third;
    first.setWindowTitle(QStringLiteral("first"));
    second.setWindowTitle(QStringLiteral("second"));
    third.setWindowTitle(QStringLiteral("third"));
    EXPECT_EQ(modals.run(first), 1);
    EXPECT_EQ(modals.run(second), 2);
    // No handler is left and no fallback is set, so the third dialog ends Rejected, yet it is
    // still recorded.
    EXPECT_EQ(modals.run(third), QDialog::Rejected);
    EXPECT_EQ(order, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(modals.shown.size(), 3);
}

} // namespace
