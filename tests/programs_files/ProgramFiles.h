#pragma once
// Set-up shared by the program file tests: which program runs, with no
// recent files, remembered folder or command line left from another test;
// the three programs with their data files and the boxes of their record.
#include "frame/DataFileCommands.h"
#include "meandiff/StudyFile.h"
#include "meandiff/frmMain.h"
#include "outcometable/OutcomeFile.h"
#include "outcometable/frmMain.h"
#include "personchange/ChangeFile.h"
#include "personchange/frmMain.h"
#include "platform/AppInfo.h"
#include "platform/Settings.h"
#include "platform/TestAccess.h"
#include "testkit/QtTestKit.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <memory>
#include <vector>

namespace programfiles {

inline void useProgram(const char* title, const char* exe)
{
    platform::setAppInfo({QString::fromLatin1(title), QString::fromLatin1(exe), 5, 0, 0});
    platform::deleteSetting(QStringLiteral("MRUFiles"));
    platform::deleteSetting(QStringLiteral("Files"));
    platform::setCommandArguments({});
}

inline void trigger(QWidget* w, const char* action)
{
    testkit::findAction(w, QString::fromLatin1(action))->trigger();
}

// A line or multi-line box of the window gets the text.
inline void setBox(QWidget* w, const QString& name, const QString& text)
{
    QWidget* b = testkit::find(w, name);
    if (auto* le = qobject_cast<QLineEdit*>(b))
        le->setText(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(b))
        pe->setPlainText(text);
}

struct Program {
    const char* title;
    const char* exe;
    const char* file;
    std::function<std::unique_ptr<frame::MainFrame>()> make;
    QStringList boxes;   // the record's boxes, in file order
};

inline std::vector<Program> programs()
{
    return {
        {"Tarvoss", "Tarvoss5", "study.tvq", [] { return std::make_unique<tarvoss::frmMain>(); },
         frame::stringList(meandiff::kStudyFieldBoxes)},
        {"Quellin", "Quellin5", "trial.qln", [] { return std::make_unique<quellin::frmMain>(); },
         frame::stringList(quellin::kOutcomeFieldBoxes)},
        {"Morvane", "Morvane5", "client.mrv", [] { return std::make_unique<morvane::frmMain>(); },
         frame::stringList(morvane::kChangeFieldBoxes)},
    };
}

// The program's main window, shown.
inline std::unique_ptr<frame::MainFrame> shown(const Program& p)
{
    std::unique_ptr<frame::MainFrame> w = p.make();
    w->show();
    testkit::settle();
    return w;
}

} // namespace programfiles
