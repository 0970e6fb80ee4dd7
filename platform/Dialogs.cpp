/*
 * Sends every modal question through one of three process-wide handlers: one for message boxes,
 * one for open and save file dialogs, one for the print dialog. Each public function builds a
 * request and holds a CommandWait for the whole call. It then hands the request to the installed
 * handler, or shows the real Qt dialog when that handler is empty. The handlers are function-local
 * statics, built on first use; a setter replaces one, and an empty handler brings the real dialog
 * back. Message text is reflowed so that the box can wrap it at its own width.
 */
#include "platform/Dialogs.h"
#include "platform/AppInfo.h"
#include "platform/WindowLife.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace platform {

namespace {
MsgHandler& msgHandler()
{
    // Built on the first call and kept for the rest of the program; setMsgHandler assigns into
    // this same object.
    static MsgHandler h;
    return h;
}
FileDialogHandler& fileHandler()
{
    static FileDialogHandler h;
    return h;
}
PrintDialogHandler& printHandler()
{
    static PrintDialogHandler h;
    return h;
}

MsgResult showRealBox(const MsgRequest& r)
{
    QMessageBox box(r.parent);
    box.setWindowTitle(r.title);
    box.setText(reflowHardBreaks(r.text));
    switch (r.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    // Qt has no icon named Exclamation; its Warning icon stands in for it.
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (r.buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::AbortRetryIgnore:
        box.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    }
    // Blocks until the box closes and returns the standard button that was pressed, or another
    // value when the box was dismissed.
    const int b = box.exec();
    switch (b) {
    case QMessageBox::Ok: return MsgResult::OK;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    // Cancel is not matched here on purpose, so that it reaches the second switch and maps to
    // MsgResult::Cancel.
    default: break;
    }
    // Escape or the close box: the box's cancelling answer.
    switch (r.buttons) {
    // A box whose buttons have no Cancel still needs an answer: OK for an OK box, Abort for
    // Abort/Retry/Ignore, No for Yes/No.
    case MsgButtons::OK: return MsgResult::OK;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

// A line that ends a part of its own: a sentence or a heading, a number (the
// number of an error, "    Error No. 3315 ", after which its description
// follows), or the lead that announces an error's description ("... resulted
// in the following error").
bool endsAPart(const QString& line)
{
    // Trimmed first, so that trailing blanks, as in "    Error No. 3315 ", do not hide the last
    // character or the last word.
    const QString here = line.trimmed();
    if (here.isEmpty() || here.endsWith(QLatin1Char('.')) || here.endsWith(QLatin1Char(':')) ||
        here.endsWith(QLatin1Char('!')) || here.endsWith(QLatin1Char('?')))
        return true;
    // When there is no blank, lastIndexOf gives -1, and +1 makes the whole line the last word. For
    // "Error No. 3315" the word is "3315", all digits, so the line ends a part. The word cannot be
    // empty here, because the empty case has already returned.
    const QStringView lastWord = QStringView(here).mid(here.lastIndexOf(QLatin1Char(' ')) + 1);
    if (std::all_of(lastWord.begin(), lastWord.end(), [](QChar c) { return c.isDigit(); }))
        return true;
    return here.endsWith(QLatin1String("the following error"), Qt::CaseInsensitive);
}

// A line break inside a sentence: the line does not end a part, and the next
// line goes on with a word in lower case, straight away or after a dash or
// an opening bracket ("- not", "(which"). A next line that starts with a
// capital, a digit or a blank (an indented list) begins something of its
// own.
bool continuesSentence(const QString& line, const QString& next)
{
    if (endsAPart(line))
        return false;
    // An empty next line is a paragraph break, and a leading blank marks an indented list.
    if (next.isEmpty() || next.front().isSpace())
        return false;
    // Dashes, brackets and blanks are skipped; the first letter or digit decides. In "- not", 'n'
    // is lower case, so the break joins. A line with neither letters nor digits keeps its break.
    for (const QChar c : next) {
        if (c.isLetter())
            return c.isLower();
        if (c.isDigit())
            return false;
    }
    return false;
}
} // namespace

QString reflowHardBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // CRLF becomes LF before splitting, so that no '\r' is left at a line's end to defeat the
    // endsWith checks. The copy is needed because replace changes the string in place.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        // The last piece gets no separator. A text ending in '\n' yields an empty last piece, so
        // its trailing break is kept.
        if (i + 1 == lines.size())
            break;
        if (continuesSentence(lines[i], lines[i + 1])) {
            // "saving the \nfile." already ends in a blank, so no second blank is added.
            if (!out.endsWith(QLatin1Char(' ')))
                out += QLatin1Char(' ');
        } else {
            out += QLatin1Char('\n');
        }
    }
    return out;
}

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, QWidget* parent)
{
    MsgRequest r;
    r.parent = parent;
    r.text = text;
    r.title = title.isEmpty() ? appInfo().title : title;
    r.buttons = buttons;
    r.icon = icon;
    // Held across the handler too, so tests see the same wait as the real box.
    const CommandWait wait;
    if (msgHandler())
        return msgHandler()(r);
    return showRealBox(r);
}

// Moved into the static; an empty std::function makes msgBox fall back to showRealBox.
void setMsgHandler(MsgHandler handler) { msgHandler() = std::move(handler); }

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter)
{
    FileDialogRequest r;
    r.kind = FileDialogRequest::Open;
    r.parent = parent;
    r.caption = caption;
    r.directory = directory;
    r.filter = filter;
    const CommandWait wait;
    if (fileHandler())
        return fileHandler()(r);
    // The selected-filter out parameter is not asked for (nullptr).
    return QFileDialog::getOpenFileName(parent, caption, directory, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                        const QString& defaultSuffix, bool askOverwrite)
{
    // askOverwrite is not put in the request, so a handler never sees it.
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    r.parent = parent;
    r.caption = caption;
    r.directory = directory;
    r.filter = filter;
    r.defaultSuffix = defaultSuffix;
    const CommandWait wait;
    if (fileHandler())
        return fileHandler()(r);
    QFileDialog dlg(parent, caption, directory, filter);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!askOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!defaultSuffix.isEmpty())
        dlg.setDefaultSuffix(defaultSuffix);
    // A rejected dialog, or one accepted with no file, gives an empty string, the same answer as a
    // cancel.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

void setFileDialogHandler(FileDialogHandler handler) { fileHandler() = std::move(handler); }

bool execPrintDialog(QPrinter& printer, QWidget* parent)
{
    const CommandWait wait;
    if (printHandler())
        return printHandler()(printer);
    // Only when no printer exists and the caller set no output file. The default then becomes a
    // PDF named after the program's title, in the home folder.
    if (QPrinterInfo::availablePrinters().isEmpty() && printer.outputFileName().isEmpty()) {
        // No printer: the dialog offers its "Print to File (PDF)" choice.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(appInfo().title + QStringLiteral(".pdf")));
    }
    QPrintDialog dlg(&printer, parent);
    return dlg.exec() == QDialog::Accepted;
}

void setPrintDialogHandler(PrintDialogHandler handler) { printHandler() = std::move(handler); }

} // namespace platform
