#include "shell/TextInBackground.h"
#include "shell/Trace.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <algorithm>
#include <memory>

namespace shell {

namespace {

// The line ends of `text` as a text cursor reads them: CR LF, LF or CR.
qsizetype lineEnds(const QString& text)
{
    qsizetype ends = 0;
    const QChar* p = text.constData();
    const QChar* const end = p + text.size();
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c == u'\n' || (c == u'\r' && (p + 1 == end || p[1].unicode() != u'\n')))
            ++ends;
    }
    return ends;
}

// Gathers the lines of `text` in paragraphs of `perParagraph` lines: a line
// end inside a paragraph becomes a line separator, the others and the text's
// last one a paragraph end. In place: the text only gets shorter.
void gatherInParagraphs(QString& text, qsizetype ends, qsizetype perParagraph)
{
    QChar* const start = text.data();
    QChar* o = start;
    const QChar* p = start;
    const QChar* const end = p + text.size();
    qsizetype seen = 0;
    for (; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c != u'\n' && c != u'\r') {
            *o++ = *p;
            continue;
        }
        if (c == u'\r' && p + 1 != end && p[1].unicode() == u'\n')
            ++p;   // CR LF is one line end
        ++seen;
        *o++ = (seen % perParagraph == 0 || seen == ends) ? QChar(u'\n') : QChar(QChar::LineSeparator);
    }
    text.truncate(o - start);
}

// Keeps the scroll range of a box whose paragraphs hold several lines. The
// box's layout counts a paragraph it has not laid out yet as one line, and
// sets every paragraph back to that whenever its width changes; each such
// paragraph is given back the lines it holds, so the scroll bar spans the
// whole text and a line number finds its line.
class ParagraphLines : public QObject {
public:
    explicit ParagraphLines(QTextDocument* document) : QObject(document), document_(document)
    {
        connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this, &ParagraphLines::restore);
    }

private:
    void restore()
    {
        for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next()) {
            if (!block.isVisible() || (block.layout() && block.layout()->lineCount() > 0))
                continue;   // hidden, or laid out: the layout's count holds
            const int lines = 1 + static_cast<int>(block.text().count(QChar::LineSeparator));
            if (block.lineCount() != lines)
                block.setLineCount(lines);
        }
    }

    QTextDocument* document_;
};

// Whether `c` ends a paragraph where a cursor inserts it.
bool breaksParagraph(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == QChar::ParagraphSeparator || u == 0xfdd0 || u == 0xfdd1;
}

// Whether `document` holds at [from, to) what `text` holds at
// [from + shift, to + shift), a paragraph end for a paragraph end.
bool holdsStretch(const QTextDocument* document, const QString& text, qsizetype from, qsizetype to, qsizetype shift)
{
    for (QTextBlock block = document->findBlock(int(from)); block.isValid() && block.position() < to;
         block = block.next()) {
        const qsizetype start = block.position();
        const QString own = block.text();
        const qsizetype begin = std::max(from, start);
        const qsizetype end = std::min(to, start + own.size());
        if (end > begin && QStringView(own).mid(begin - start, end - begin) !=
                               QStringView(text).mid(begin + shift, end - begin))
            return false;
        const qsizetype separator = start + own.size();
        if (separator >= from && separator < to && !breaksParagraph(text.at(separator + shift)))
            return false;
    }
    return true;
}

QThread* windowThread()
{
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread();
}

} // namespace

TextInBackground::TextInBackground(const QString& text) : TextInBackground([text] { return text; }) {}

TextInBackground::TextInBackground(std::function<QString()> makeText)
{
    // A text document and its cursor may be used on any thread, one thread
    // at a time; the document moves to the window thread when it is done.
    document_ = std::async(std::launch::async, [makeText = std::move(makeText), thread = windowThread()]() -> Made {
        QString text = makeText();
        const qsizetype ends = lineEnds(text);
        const bool grouped = ends >= GroupedFromLines;
        if (grouped)
            gatherInParagraphs(text, ends, LinesPerParagraph);
        QTextDocument* const document = documentOf(text);
        document->moveToThread(thread);
        return {document, grouped};
    });
}

TextInBackground::TextInBackground(QPlainTextEdit* box, BoxTextMemory& memory,
                                   std::function<void(QString&)> appendText)
    : memory_(&memory)
{
    // The box shows, unchanged, the text the memory has the print of.
    const bool shownKnown = box && memory.document_ && box->document() == memory.document_ &&
                            memory.document_->revision() == memory.revision_;
    document_ = std::async(std::launch::async, [&memory, appendText = std::move(appendText), shownKnown,
                                                thread = windowThread()]() -> Made {
        QString& text = memory.next_;
        text.resize(0);   // its memory stays
        appendText(text);
        const qsizetype ends = lineEnds(text);
        const bool grouped = ends >= GroupedFromLines;
        // Every line end as the document holds it, one character, so that a
        // place in the text is the same place in the document.
        gatherInParagraphs(text, ends, grouped ? LinesPerParagraph : 1);
        BoxTextMemory::Print& print = memory.nextPrint_;
        print.size = text.size();
        print.grouped = grouped;
        const qsizetype pieces = text.size() / Piece;
        print.fromStart.resize(size_t(pieces));
        print.fromEnd.resize(size_t(pieces));
        const QStringView all(text);
        for (qsizetype i = 0; i < pieces; ++i) {
            print.fromStart[size_t(i)] = qHash(all.mid(i * Piece, Piece));
            print.fromEnd[size_t(i)] = qHash(all.mid(text.size() - (i + 1) * Piece, Piece));
        }
        const BoxTextMemory::Print& shown = memory.shown_;
        if (shownKnown && grouped == shown.grouped) {
            // The stretch between the pieces the two texts begin and end
            // with; showIn checks the pieces against the document.
            const size_t both = std::min(shown.fromStart.size(), print.fromStart.size());
            size_t first = 0;
            while (first < both && shown.fromStart[first] == print.fromStart[first])
                ++first;
            size_t last = 0;
            while (last < both && shown.fromEnd[last] == print.fromEnd[last])
                ++last;
            const qsizetype shorter = std::min(shown.size, print.size);
            qsizetype from = qsizetype(first) * Piece;
            qsizetype to = std::min(qsizetype(last) * Piece, shorter - from);
            // A character in two halves is written whole.
            if (from > 0 && text.at(from - 1).isHighSurrogate())
                --from;
            if (to > 0 && text.at(text.size() - to).isLowSurrogate())
                --to;
            const qsizetype removed = shown.size - from - to;
            const qsizetype inserted = print.size - from - to;
            if (removed + inserted <= std::max(InPlaceAtLeast, shown.size / InPlaceDivisor)) {
                Made made;
                made.grouped = grouped;
                made.inPlace = true;
                made.from = from;
                made.removed = removed;
                made.inserted = inserted;
                return made;
            }
        }
        QTextDocument* const document = documentOf(text);
        document->moveToThread(thread);
        return {document, grouped};
    });
}

QTextDocument* TextInBackground::documentOf(const QString& text)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    QTextCursor(document.get()).insertText(text);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    return document.release();
}

TextInBackground::~TextInBackground()
{
    try {
        delete take().document;
    } catch (...) {
        // Never shown: what the worker raised goes with it.
        qCWarning(traceShell) << "a text made for a box that is gone:" << platform::currentErrorText();
    }
}

TextInBackground::Made TextInBackground::take()
{
    if (!document_.valid())
        return {};
    return document_.get();
}

void TextInBackground::showIn(QPlainTextEdit* box)
{
    const Made made = take();
    if (made.inPlace) {
        showInPlace(box, made);
        return;
    }
    QTextDocument* const document = made.document;
    if (!box || !document) {
        delete document;
        return;
    }
    showDocument(box, document, made.grouped);
    if (memory_)
        remember(document);
}

void TextInBackground::remember(QTextDocument* document)
{
    memory_->document_ = document;
    memory_->revision_ = document->revision();
    std::swap(memory_->shown_, memory_->nextPrint_);
}

void TextInBackground::showDocument(QPlainTextEdit* box, QTextDocument* document, bool grouped)
{
    // The font and the wrapping first: each change made once a layout is
    // there walks every line again.
    document->setDefaultFont(box->font());
    if (QTextDocument* const shown = box->document()) {
        QTextOption option = document->defaultTextOption();
        option.setWrapMode(shown->defaultTextOption().wrapMode());
        document->setDefaultTextOption(option);
    }
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    if (grouped)
        new ParagraphLines(document);
    QTextDocument* const earlier = box->document();
    const bool boxOwnedEarlier = earlier && earlier->parent() == box;
    document->setParent(box);
    box->setDocument(document);
    if (boxOwnedEarlier)
        delete earlier;
}

void TextInBackground::showInPlace(QPlainTextEdit* box, const Made& made)
{
    if (!box)
        return;
    BoxTextMemory& memory = *memory_;
    const QString& text = memory.next_;
    QTextDocument* const document = memory.document_;
    // The box still shows the text of the print, and the stretches the
    // prints say are the same are.
    const qsizetype size = memory.shown_.size;
    const qsizetype to = made.from + made.removed;
    const bool same = document && box->document() == document && document->revision() == memory.revision_ &&
                      document->characterCount() - 1 == size &&
                      holdsStretch(document, text, 0, made.from, 0) &&
                      holdsStretch(document, text, to, size, made.inserted - made.removed);
    if (!same) {
        // A document of all of it.
        QTextDocument* const whole = documentOf(text);
        showDocument(box, whole, made.grouped);
        remember(whole);
        return;
    }
    if (made.removed > 0 || made.inserted > 0) {
        document->setUndoRedoEnabled(false);
        QTextCursor stretch(document);
        stretch.setPosition(int(made.from));
        stretch.setPosition(int(to), QTextCursor::KeepAnchor);
        if (made.inserted > 0)
            stretch.insertText(text.mid(made.from, made.inserted));
        else
            stretch.removeSelectedText();
        document->setUndoRedoEnabled(true);
        document->setModified(false);
    }
    if (document->defaultFont() != box->font())
        document->setDefaultFont(box->font());
    // As a new document leaves the box: the cursor and the view at the start.
    box->setTextCursor(QTextCursor(document));
    box->horizontalScrollBar()->setValue(0);
    box->verticalScrollBar()->setValue(0);
    remember(document);
}

} // namespace shell
