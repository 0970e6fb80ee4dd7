#pragma once
// A long plain text for a multi-line text box, made into the box's document
// on a worker thread while the caller goes on with other work. Making the
// document is most of what filling a box with tens of thousands of lines
// costs; putting the finished document in the box is quick.
//
// A paragraph of a document costs about the same to make and to lay out
// whatever it holds, so a text of many lines is held in paragraphs of a few
// lines each, parted by line separators: the box shows, scrolls and gives
// back the same text (toPlainText reads each separator as a line end) for a
// fraction of the work.
#include <QPointer>
#include <QString>
#include <QTextDocument>
#include <functional>
#include <future>
#include <vector>

class QPlainTextEdit;

namespace shell {

// What a box was last filled with by TextInBackground, kept as long as the
// box by whoever fills it again and again: the document shown, a print of
// its text, and the memory the next text is made in. A new text that
// differs from the one shown in one stretch only (a report made again on
// the same studies, where only its time of day is new) is written into the
// shown document there, instead of into a new document of all of it; and
// the text is made in the memory of the text before, not in fresh pages of
// the system. One fill at a time.
class BoxTextMemory {
public:
    BoxTextMemory() = default;
    BoxTextMemory(const BoxTextMemory&) = delete;
    BoxTextMemory& operator=(const BoxTextMemory&) = delete;

private:
    friend class TextInBackground;
    // A text's print: the hashes of its pieces of `Piece` characters,
    // counted from its start and from its end.
    struct Print {
        qsizetype size = 0;
        bool grouped = false;
        std::vector<size_t> fromStart, fromEnd;
    };
    QPointer<QTextDocument> document_;   // the document last filled
    int revision_ = -1;                  // its revision then
    Print shown_;                        // of its text
    QString next_;                       // where the next text is made
    Print nextPrint_;
};

class TextInBackground {
public:
    // Starts making the document of `text`.
    explicit TextInBackground(const QString& text);
    // Starts making the text and then its document; `makeText` runs on the
    // worker, so what it reads must stay unchanged until showIn returns or
    // this object is gone.
    explicit TextInBackground(std::function<QString()> makeText);
    // Starts making the text for `box` with `appendText` (which appends it
    // to the empty string it is given), in the memory of the box's earlier
    // fills, which must outlive this object; showIn must be given the same
    // box. `appendText` runs on the worker, as makeText does.
    TextInBackground(QPlainTextEdit* box, BoxTextMemory& memory, std::function<void(QString&)> appendText);
    // Waits for the work; a document never shown is dropped.
    ~TextInBackground();
    TextInBackground(const TextInBackground&) = delete;
    TextInBackground& operator=(const TextInBackground&) = delete;

    // Waits for the document and makes it the box's, as setPlainText would
    // leave the box: the whole text in the box's font, the cursor at the
    // start, nothing to undo. The box's earlier document is deleted when
    // the box owned it. Call once, on the window thread. What the worker
    // raised is raised here, and the box is left as it was.
    void showIn(QPlainTextEdit* box);

    // Texts of at least this many lines are held in paragraphs of
    // `LinesPerParagraph` lines.
    static constexpr qsizetype GroupedFromLines = 8192;
    static constexpr qsizetype LinesPerParagraph = 16;

    // Of a text made with a memory: at most this share of the shown text
    // (and at least this many characters) is written into the shown document
    // in place; more makes a new document. The stretch is found in pieces
    // of `Piece` characters.
    static constexpr qsizetype InPlaceDivisor = 8;
    static constexpr qsizetype InPlaceAtLeast = 16384;
    static constexpr qsizetype Piece = 2048;

private:
    struct Made {
        QTextDocument* document = nullptr;
        bool grouped = false;   // held in paragraphs of several lines
        // No document: the memory's shown text from `from`, `removed`
        // characters of it, gives way to `inserted` characters of the
        // new text there.
        bool inPlace = false;
        qsizetype from = 0, removed = 0, inserted = 0;
    };
    Made take();
    // A new document of `text`.
    static QTextDocument* documentOf(const QString& text);
    void showInPlace(QPlainTextEdit* box, const Made& made);
    // The memory's box shows `document`, of the text just made.
    void remember(QTextDocument* document);
    static void showDocument(QPlainTextEdit* box, QTextDocument* document, bool grouped);

    std::future<Made> document_;
    BoxTextMemory* memory_ = nullptr;
};

} // namespace shell
