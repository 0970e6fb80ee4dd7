// Each library's trace: a category of its own, named after the library,
// that shows warnings and above unless the logging rules say otherwise.
#include "calculators/Trace.h"
#include "frame/Trace.h"
#include "meandiff/Trace.h"
#include "metadb/Trace.h"
#include "metastats/Trace.h"
#include "outcometable/Trace.h"
#include "personchange/Trace.h"
#include "platform/Trace.h"
#include "shell/Trace.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

TEST(Trace, EachLibraryTracesWarningsByDefault)
{
    // The environment variable's rules override each category's default levels, so the level
    // checks below would not hold in such a run.
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        GTEST_SKIP() << "QT_LOGGING_RULES sets the levels of this run";
    // Pairs the name each category must carry with the category that library's accessor returns,
    // so one loop checks all nine libraries.
    const struct {
        const char* name;
        const QLoggingCategory& category;
    } libraries[] = {
        {"suite.platform", platform::tracePlatform()},
        {"suite.shell", shell::traceShell()},
        {"suite.frame", frame::traceFrame()},
        {"suite.calculators", calculators::traceCalculators()},
        {"suite.personchange", morvane::tracePersonchange()},
        {"suite.outcometable", quellin::traceOutcometable()},
        {"suite.meandiff", meandiff::traceMeandiff()},
        {"suite.metadb", metadb::traceMetadb()},
        {"suite.metastats", metastats::traceMetastats()},
    };
    for (const auto& l : libraries) {
        SCOPED_TRACE(l.name);
        // Compared as C strings, so the category name must match exactly, prefix included.
        EXPECT_STREQ(l.category.categoryName(), l.name);
        // Critical and warning enabled with info and debug disabled means each category's
        // threshold is warning.
        EXPECT_TRUE(l.category.isCriticalEnabled());
        EXPECT_TRUE(l.category.isWarningEnabled());
        EXPECT_FALSE(l.category.isInfoEnabled());
        EXPECT_FALSE(l.category.isDebugEnabled());
    }
}

} // namespace
