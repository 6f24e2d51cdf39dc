#pragma once
// The print window on scripted printers, as the print tests open it: a fresh
// run (empty settings, the fixture's own print session), the printers the
// fixture lists, the card's pictures and the window at 1000 x 700.
#include "common/testenv.h"
#include "platform/printers.h"
#include "platform/settings.h"
#include "print/form2.h"

#include <QPageSize>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace printtest {

// Empty settings, as at the program's start (a new run also takes a new
// print::PrintSession).
inline void freshRun() { testenv::reset(); }

// A stored print option (section "Options").
inline QString option(const QString& key)
{
    return platform::GetSetting(platform::RegAppName, QStringLiteral("Options"), key);
}

// A printer offering `ids`, `def` its default paper, margins 12/18 points.
inline testenv::ScriptedPrinters::Printer printer(const QString& name, const std::vector<QPageSize::PageSizeId>& ids,
                                                   QPageSize::PageSizeId def)
{
    testenv::ScriptedPrinters::Printer p;
    p.name = name;
    for (auto id : ids)
        p.papers.emplace_back(id);
    p.defaultPaper = QPageSize(def);
    p.margins = QMarginsF(12, 18, 12, 18); // points
    return p;
}

// A fresh run with `printers` as the printer service. A test's SetUp calls
// this one, lists its printers, builds its card and then takes the pictures.
struct PrintWindowFixture : testing::Test {
    testenv::ScriptedPrinters printers;
    doc::CardDocument card;
    print::CardSnapshots snaps;
    print::PrintSession session; // the run's, as the designer holds it

    void SetUp() override
    {
        freshRun();
        platform::setPrinterService(&printers);
    }
    void TearDown() override { platform::setPrinterService(nullptr); }

    void takeSnapshots() { snaps = print::TakeCardSnapshots(card); }
    std::unique_ptr<print::Form2> open()
    {
        auto w = std::make_unique<print::Form2>(card, snaps, session);
        w->resize(1000, 700);
        return w;
    }
};

} // namespace printtest
