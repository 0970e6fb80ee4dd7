// The limit of a line box, counted in characters as a person counts them:
// a text that takes the box to the limit goes in, one that takes it beyond
// is refused whole with its message, and a selection typed over makes room.
#include "shell/TextBox.h"
#include "testkit/QtTestKit.h"

#include <QLineEdit>
#include <QTest>
#include <memory>
#include <gtest/gtest.h>

namespace {

constexpr int kLimit = shell::kLongestBoxText;
// One character of two QString units.
const QString kEmoji = QString::fromUtf8("\U0001F600");

TEST(TextLimit, CharactersAreCountedAsAPersonCountsThem)
{
    EXPECT_EQ(shell::characterCount(u""), 0);
    EXPECT_EQ(shell::characterCount(u"abc"), 3);
    EXPECT_EQ(shell::characterCount(kEmoji), 1);
    EXPECT_EQ(shell::characterCount(kEmoji + kEmoji + QStringLiteral("a")), 3);
    // A lone half of a pair is a character of its own.
    EXPECT_EQ(shell::characterCount(QString(QChar(0xD83D)) + QStringLiteral("a")), 2);
    EXPECT_EQ(shell::characterCount(QString(QChar(0xDE00)) + QString(QChar(0xD83D))), 2);
}

// A box two characters short of the limit, its last `selected` characters
// selected: each text fits, or is refused whole with the message and the
// box left as it was. Then a text and a key take it to the limit, and the
// next key is refused with one message. (A box of a million characters lays
// its text out anew on every change, so the test changes it only thrice.)
TEST(TextLimit, ATextGoesInUpToTheLimitAndNotBeyond)
{
    const struct {
        const char* what;
        int selected;
        QString added;
        bool fits;
    } cases[] = {
        {"one below", 0, QStringLiteral("b"), true},
        {"at", 0, QStringLiteral("bb"), true},
        {"one above", 0, QStringLiteral("bbb"), false},
        {"at, with a character of two units", 0, kEmoji + QStringLiteral("b"), true},
        {"one above, with characters of two units", 0, kEmoji + kEmoji + kEmoji, false},
        {"at, the selection replaced", 1, QStringLiteral("bbb"), true},
        {"one above, the selection replaced", 1, QStringLiteral("bbbb"), false},
    };
    std::unique_ptr<QLineEdit> box(shell::newLineBox(QString(kLimit - 2, QLatin1Char('a')), nullptr));
    EXPECT_EQ(shell::boxLimit(box.get()), kLimit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box->setSelection(kLimit - 2, -c.selected);
        EXPECT_EQ(shell::fits(box.get(), c.added), c.fits);
        if (c.fits)
            continue;
        testkit::MsgBoxScript msgs;
        EXPECT_FALSE(shell::insertWhole(box.get(), c.added));
        EXPECT_EQ(msgs.texts(), QStringList{shell::textTooLongMessage(kLimit)});
        EXPECT_EQ(box->text().size(), kLimit - 2);
    }

    testkit::MsgBoxScript msgs;
    box->setCursorPosition(kLimit - 2);
    EXPECT_TRUE(shell::insertWhole(box.get(), kEmoji));
    EXPECT_EQ(msgs.count(), 0);
    EXPECT_EQ(shell::characterCount(box->text()), kLimit - 1);

    // Typed keys meet the same limit, and the person hears of it once,
    // however many keys.
    box->show();
    QTest::keyClicks(box.get(), QStringLiteral("bcd"));
    testkit::settle();
    EXPECT_EQ(shell::characterCount(box->text()), kLimit);
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("a") + kEmoji + QStringLiteral("b")));
    EXPECT_EQ(msgs.texts(), QStringList{shell::textTooLongMessage(kLimit)});
}

} // namespace
