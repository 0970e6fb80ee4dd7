// The summary panel of the study database window, and a meta-analysis run
// shown in it: the panel's boxes, the messages and the report box.
#include "metadb/MetaPanel.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "shell/ControlColours.h"
#include "shell/TextBox.h"
#include "shell/TextInBackground.h"
#include "shell/Twips.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <exception>

namespace metadb {

namespace {

using shell::px;

void placeAt(QWidget* w, int left, int top, int width, int height)
{
    // Positions and sizes are given in twips and turned into pixels by shell::px, so every layout
    // number in this file is in twips.
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QLabel* caption(QWidget* panel, const QString& text, int left, int top, int width, int height = 240)
{
    // Parented to the panel, so the panel owns and deletes it; a caption is 240 twips high unless
    // told otherwise.
    auto* l = new QLabel(text, panel);
    placeAt(l, left, top, width, height);
    return l;
}

// A summary box: shows what a run wrote, out of the tab order.
QLineEdit* summaryBox(QWidget* panel, const char* name, int left, int top, int width)
{
    auto* e = shell::newLineBox(panel);
    // The object name is how MetaAnalyse finds the box, through findChild with the keys of the
    // run's outcome.
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    placeAt(e, left, top, width, 285);
    return e;
}

QPushButton* whiteButton(QWidget* panel, const char* name, const QString& text, int left, int top, int width)
{
    auto* b = new QPushButton(text, panel);
    b->setObjectName(QLatin1String(name));
    // The white back colour only shows when the button fills its own background, hence the line
    // after.
    shell::ControlColours::SetBackColor(b, shell::ControlColours::ColourValue(Qt::white));
    b->setAutoFillBackground(true);
    placeAt(b, left, top, width, 375);
    return b;
}

} // namespace

void buildMetaPanel(QWidget* picMeta)
{
    // The panel is 13125 x 5745 twips: the measure filter across the top, the
    // aggregates of the included studies on the left, the results of the
    // statistics on the right with the three commands below them.
    auto* instruction = caption(
        picMeta,
        QStringLiteral("Don't forget that the Meta-Analysis will only include those with \"YES\" under the include "
                       "column above. If you want to conduct an analysis for a specific measure within the \"YES\" "
                       "group then type it EXACTLY as it appears in the database:"),
        60, 30, 8760, 630);
    // Object names let code elsewhere find these controls by name; MetaAnalyse reads the measure
    // filter from txtMeasure.
    instruction->setObjectName(QStringLiteral("lblMeasure"));
    instruction->setWordWrap(true);
    auto* measure = shell::newLineBox(picMeta);
    measure->setObjectName(QStringLiteral("txtMeasure"));
    shell::ControlColours::SetForeColor(measure, shell::ControlColours::ColourValue(Qt::red));
    placeAt(measure, 8940, 180, 4065, 315);

    // Aggregates: one row per column of the studies.
    constexpr int labelLeft = 60, labelWidth = 1530;
    // Each column starts 30 twips after the one before it ends: 1620 + 1080 + 30 = 2730, 2730 +
    // 1080 + 30 = 3840, and so on up to 4950 + 780 + 30 = 5760.
    constexpr int colLeft[5] = {1620, 2730, 3840, 4950, 5760};
    constexpr int colWidth[5] = {1080, 1080, 1080, 780, 1200};
    constexpr int headerTop = 720, firstRow = 960, rowStep = 300;
    const char* const headers[5] = {"Mean", "Minimum", "Maximum", "Studies", "Sum"};
    for (int c = 0; c < 5; ++c)
        caption(picMeta, QLatin1String(headers[c]), colLeft[c], headerTop, colWidth[c]);
    struct Row {
        const char* label;
        const char* boxes[5];   // mean, minimum, maximum, count, sum (null: none)
    };
    // A null entry leaves that cell empty. A renamed box is simply skipped when results are filled
    // in, because MetaAnalyse ignores keys it cannot find.
    const Row rows[] = {
        {"Cohen's d", {"txtMeanCohen", "txtDMin", "txtDMax", "txtDStat", "txtTotalD"}},
        {"Hedges' g", {"txtMeanG", nullptr, nullptr, "txtMeanGStat", "txtTotalG"}},
        {"Total N", {"txtNMean", "txtNMin", "txtNMax", "txtNStat", "txtTotalNSummary"}},
        {"SD 1", {"txtSD1Mean", "txtSD1Min", "txtSD1Max", "txtSD1Stat", nullptr}},
        {"SD 2", {"txtSD2Mean", "txtSD2Min", "txtSD2Max", "txtSD2Stat", nullptr}},
        {"SD used for d", {"txtSDUsedMean", "txtSDUsedMin", "txtSDUsedMax", "txtSDUsedStat", nullptr}},
        {"Mean difference", {"txtMeanDiffMean", "txtMeanDiffMin", "txtMeanDiffMax", "txtMeanDiffStat", nullptr}},
        {"Group 1 mean", {"txtT1Mean", "txtT1Min", "txtT1Max", "txtT1Stat", nullptr}},
        {"Group 2 mean", {"txtT2Mean", "txtT2Min", "txtT2Max", "txtT2Stat", nullptr}},
        {"d -95%", {"txtMeanNeg95", "txtMinNeg95", "txtMaxNeg95", "txtNeg95Stat", nullptr}},
        {"d +95%", {"txtMeanPlus95", "txtMinPlus95", "txtMaxPlus95", "txtPlus95Stat", nullptr}},
        {"g -95%", {"txtMeanGNeg95", nullptr, nullptr, "txtGNeg95Stat", nullptr}},
        {"g +95%", {"txtMeanGPlus95", nullptr, nullptr, "txtGPlus95Stat", nullptr}},
        {"SD used for g", {"txtMeanGSD", nullptr, nullptr, "txtGSDStat", nullptr}},
        {"Z statistic", {"txtMeanZ", nullptr, nullptr, "txtMeanZStat", "txtSumZ"}},
    };
    int top = firstRow;
    for (const Row& r : rows) {
        caption(picMeta, QLatin1String(r.label), labelLeft, top, labelWidth, 285);
        for (int c = 0; c < 5; ++c)
            if (r.boxes[c])
                summaryBox(picMeta, r.boxes[c], colLeft[c], top, colWidth[c]);
        // Rows are 300 twips apart, so the 15 rows put the last label at 960 + 14 * 300 = 5160.
        top += rowStep;
    }

    // The unweighted and the N-weighted means: a row of d and a row of g
    // under one heading each, their counts on the line below.
    constexpr int right = 7140;
    // Columns start 1110 twips apart, leaving 90 twips between boxes 1020 wide.
    const int meanLeft[5] = {7560, 8670, 9780, 10890, 12000};
    constexpr int meanWidth = 1020;
    const auto meansGrid = [&](const QString& title, int top, const char* const (&headers)[5],
                               const char* const (&d)[5], const char* const (&g)[5]) {
        // The title sits at top, the headers 240 below it, and the d and g rows at 480 and 780
        // below it. "Unweighted" at 720 puts its g row at 1500, clear of the box line at 1830.
        caption(picMeta, title, right, top, 3000);
        for (int c = 0; c < 5; ++c)
            caption(picMeta, QLatin1String(headers[c]), meanLeft[c], top + 240, meanWidth);
        caption(picMeta, QStringLiteral("d"), right, top + 480, 360, 285);
        caption(picMeta, QStringLiteral("g"), right, top + 780, 360, 285);
        for (int c = 0; c < 5; ++c) {
            summaryBox(picMeta, d[c], meanLeft[c], top + 480, meanWidth);
            summaryBox(picMeta, g[c], meanLeft[c], top + 780, meanWidth);
        }
    };
    // A line of labelled boxes, left to right.
    struct Labelled {
        const char* label;
        int labelWidth;
        const char* box;
        int boxWidth;
    };
    const auto boxLine = [&](int top, std::initializer_list<Labelled> items) {
        // Each label is followed 30 twips later by its box, and the next label starts 120 twips
        // after that box: "Studies with d" at 7140 puts its box at 8550 and "with g" at 9330.
        int left = right;
        for (const Labelled& i : items) {
            caption(picMeta, QLatin1String(i.label), left, top, i.labelWidth, 285);
            left += i.labelWidth + 30;
            summaryBox(picMeta, i.box, left, top, i.boxWidth);
            left += i.boxWidth + 120;
        }
    };
    meansGrid(QStringLiteral("Unweighted"), 720, {"Mean", "SD", "-95%", "+95%", "Studies"},
              {"txtMeanDSummary", "txtSDCohen", "txtDNeg95Summary", "txtDPlus95Summary", "txtMeanDStatSummary"},
              {"txtMeanGSummary", "txtSDHedges", "txtGNeg95Summary", "txtGPlus95Summary", "txtMeanGStatSummary"});
    boxLine(1830, {{"Studies with d", 1380, "txtCountDStudies", 660},
                   {"with g", 600, "txtCountGStudies", 660},
                   {"with total N", 1080, "txtTotalNStatSummary", 660}});
    meansGrid(QStringLiteral("Weighted by total N"), 2160, {"Mean", "SD", "-95%", "+95%", "Sum"},
              {"txtWeightedD", "txtWeightedSDD", "txtWeightedMinus95D", "txtWeightedPlus95D", "txtSumD"},
              {"txtWeightedG", "txtWeightedSDG", "txtWeightedMinus95G", "txtWeightedPlus95G", "txtSumG"});
    boxLine(3270, {{"Studies: d", 900, "txtStudiesD", 600},
                   {"g", 180, "txtStudiesG", 600},
                   {"Total N: d", 900, "txtTotalND", 840},
                   {"g", 180, "txtTotalNG", 840}});

    // Fail-safe numbers.
    boxLine(3660, {{"Fail-safe N", 1020, "txtFSN", 900},
                   {"5K+10: d", 900, "txtNFSRosen", 660},
                   {"g", 180, "txtNFSRosenG", 660}});
    // The Orwin columns are 1800 twips apart and 1680 wide, so 120 twips lie between them.
    const int orwinLeft[3] = {7560, 9360, 11160};
    const char* const orwinHeaders[3] = {"Orwin: to 0.2", "to 0.5", "to 0.8"};
    const char* const orwinD[3] = {"txtDc2", "txtDc5", "txtDc8"};
    const char* const orwinG[3] = {"txtGc2", "txtGc5", "txtGc8"};
    for (int c = 0; c < 3; ++c) {
        caption(picMeta, QLatin1String(orwinHeaders[c]), orwinLeft[c], 3990, 1680);
        summaryBox(picMeta, orwinD[c], orwinLeft[c], 4230, 1680);
        summaryBox(picMeta, orwinG[c], orwinLeft[c], 4530, 1680);
    }
    caption(picMeta, QStringLiteral("d"), right, 4230, 360, 285);
    caption(picMeta, QStringLiteral("g"), right, 4530, 360, 285);

    // The three commands share top 5010, below the Orwin g row at 4530.
    whiteButton(picMeta, "cmdRecalculate", QStringLiteral("Recalc&ulate"), right, 5010, 1900);
    whiteButton(picMeta, "cmdFailSafe", QStringLiteral("&FailSafe N Stats"), 9120, 5010, 1900);
    whiteButton(picMeta, "cmdHeterogeneity", QStringLiteral("&Heterogeneity"), 11100, 5010, 1900);
}

void MetaAnalyse(MetaContext& context)
{
    // A run is made only on an open database.
    metastats::RunOutcome outcome;
    // Without an open database, the only outcome is this refusal: no box changes, and no progress
    // is shown or hidden.
    if (!context.databaseOpen) {
        platform::MsgRequest refusal;
        refusal.text = QStringLiteral("You cannot meta-analyse data which has not been opened. Please open a "
                                      "database.");
        outcome.messages.push_back(refusal);
    } else {
        if (context.picMeta)
            context.picMeta->setVisible(true);
        if (context.showProgress)
            context.showProgress();
        metastats::RunInput input;
        input.connection = context.connection;
        input.studies = context.studies;
        input.path = context.path;
        // The measure filter is read from the panel's txtMeasure; with no panel it stays as
        // RunInput leaves it.
        if (context.picMeta)
            if (auto* measure = context.picMeta->findChild<QLineEdit*>(QStringLiteral("txtMeasure")))
                input.measure = measure->text();
        outcome = metastats::runMetaAnalysis(input, context.memory ? &context.memory->studies : nullptr);
    }

    // Outcome keys are object names; a key with no matching box on the panel is ignored.
    if (context.picMeta)
        for (auto it = outcome.boxes.constBegin(); it != outcome.boxes.constEnd(); ++it)
            if (auto* box = context.picMeta->findChild<QLineEdit*>(it.key()))
                box->setText(it.value());
    // Copied only when the run produced a Rosenthal result and the caller gave somewhere to put
    // it.
    if (outcome.rosenthal && context.rosenthal)
        *context.rosenthal = *outcome.rosenthal;
    // The run's messages, then the report, then what showing it raised.
    std::vector<platform::MsgRequest> messages = std::move(outcome.messages);
    // The report is shown after every message the run returned. The loop runs one step past the
    // end, so the report is still shown when there are no messages.
    const size_t reportAfter = messages.size();
    bool reportDue = outcome.reportMade && context.txtResults;
    // messages.size() is re-read on each pass, so messages appended by a failed report are shown
    // by this same loop.
    for (size_t i = 0; i <= messages.size(); ++i) {
        if (i == reportAfter && reportDue) {
            reportDue = false;
            QFont font(QStringLiteral("MS Sans Serif"));
            font.setStyleHint(QFont::SansSerif);
            font.setPointSize(8);
            context.txtResults->setFont(font);
            // The box's document is made in the memory of the box's earlier
            // reports, written in place where the text is the same. The
            // text is lent to the box memory for the making, and its memory
            // goes back to the run's for the next report, so that one
            // report's memory serves every press.
            try {
                if (context.memory) {
                    // Stays null unless the callback runs; only then is the lent string's memory
                    // handed back to memory->studies.report for the next report.
                    QString* lent = nullptr;
                    shell::TextInBackground(context.txtResults, context.memory->report,
                                            [&text = outcome.reportText, &lent](QString& out) {
                                                out.swap(text);
                                                lent = &out;
                                            })
                        .showIn(context.txtResults);
                    if (lent)
                        context.memory->studies.report.swap(*lent);
                } else {
                    // With no shared memory the report is shown from its own text, with no reuse
                    // of earlier reports.
                    shell::TextInBackground(outcome.reportText).showIn(context.txtResults);
                }
            } catch (const std::exception& e) {
                // A failure to show the report becomes ordinary messages, with the database path,
                // shown after the run's own.
                for (platform::MsgRequest& m :
                     metastats::failureMessages(platform::ErrInvalidCall, QString::fromLocal8Bit(e.what()), context.path))
                    messages.push_back(std::move(m));
            }
        }
        if (i < messages.size()) {
            const platform::MsgRequest& m = messages[i];
            platform::msgBox(m.text, m.buttons, m.icon, m.title, context.window);
        }
    }
    // Matches the showProgress call above, which was made only for an open database.
    if (context.databaseOpen && context.hideProgress)
        context.hideProgress();
}

} // namespace metadb
