// The summary panel: every box a run writes, the measure box, the three
// commands, and a layout whose controls fit the panel without overlapping.
#include "metadb/MetaPanel.h"
#include "metastats/MetaRun.h"
#include "testkit/QtTestKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TEST(MetaPanel, HoldsEveryBoxAndCommand)
{
    QWidget picMeta;
    // Integer division gives a panel of 875 by 383 pixels, and the layout checks at the end use
    // this size as the panel's bounds.
    picMeta.resize(13125 / 15, 5745 / 15);
    metadb::buildMetaPanel(&picMeta);

    QStringList names;
    // The summary columns supply their own box names, so a column added there is looked for here
    // without this list changing.
    for (const auto& c : metastats::summaryColumns())
        names << QLatin1String(c.box);
    names << QStringLiteral("txtCountDStudies") << QStringLiteral("txtCountGStudies");
    for (const char* n :
         {"txtSDCohen", "txtDNeg95Summary", "txtDPlus95Summary", "txtMeanDSummary", "txtMeanDStatSummary",
          "txtSDHedges", "txtGNeg95Summary", "txtGPlus95Summary", "txtMeanGSummary", "txtMeanGStatSummary",
          "txtTotalNStatSummary", "txtWeightedD", "txtWeightedSDD", "txtWeightedMinus95D", "txtWeightedPlus95D",
          "txtTotalND", "txtStudiesD", "txtSumD", "txtWeightedG", "txtWeightedSDG", "txtWeightedMinus95G",
          "txtWeightedPlus95G", "txtTotalNG", "txtStudiesG", "txtSumG", "txtNFSRosen", "txtNFSRosenG", "txtFSN",
          "txtDc2", "txtDc5", "txtDc8", "txtGc2", "txtGc5", "txtGc8"})
        names << QLatin1String(n);
    for (const QString& n : names) {
        QLineEdit* box = testkit::find<QLineEdit>(&picMeta, n);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().isEmpty()) << n.toStdString();
    }
    // The one line edit beyond these names is txtMeasure, so a stray or duplicated box anywhere on
    // the panel makes the counts differ.
    EXPECT_EQ(picMeta.findChildren<QLineEdit*>().size(), names.size() + 1);

    // The measure box: red text, any key.
    QLineEdit* measure = testkit::find<QLineEdit>(&picMeta, QStringLiteral("txtMeasure"));
    EXPECT_EQ(measure->palette().color(QPalette::Text), QColor(Qt::red));
    testkit::type(measure, QStringLiteral("Beck's II -1.5"));
    EXPECT_EQ(measure->text(), QStringLiteral("Beck's II -1.5"));
    EXPECT_TRUE(testkit::find<QLabel>(&picMeta, QStringLiteral("lblMeasure"))
                    ->text()
                    .contains(QStringLiteral("type it EXACTLY as it appears in the database:")));

    // Captions keep the ampersand that marks the keyboard mnemonic, because QPushButton::text()
    // returns it unstripped.
    const std::pair<const char*, const char*> buttons[] = {{"cmdRecalculate", "Recalc&ulate"},
                                                           {"cmdFailSafe", "&FailSafe N Stats"},
                                                           {"cmdHeterogeneity", "&Heterogeneity"}};
    for (const auto& [name, caption] : buttons) {
        QPushButton* b = testkit::find<QPushButton>(&picMeta, QLatin1String(name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QLatin1String(caption));
        EXPECT_EQ(b->palette().color(QPalette::Button), QColor(Qt::white));
    }

    // Boxes, buttons and captions inside the panel, none on another.
    QList<QWidget*> controls;
    // Only direct children are gathered, so a control inside a container is judged only through
    // that container's rectangle.
    for (QWidget* w : picMeta.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        controls << w;
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(picMeta.rect().contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
        // Starting j at i + 1 tests each pair once; geometry() is in the panel's coordinates, the
        // same frame as picMeta.rect().
        for (int j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString()
                << " " << testkit::text(controls[i]).toStdString() << " / " << testkit::text(controls[j]).toStdString();
    }
}
