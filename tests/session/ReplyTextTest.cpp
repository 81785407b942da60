// Instrument replies as the main window reads and logs them, and the text of a failed request.

#include "session/ReplyText.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyText, StripsBlanksAndControlCharacters)
{
    EXPECT_EQ(StrippedReply(" \t1,1,1,2\r\x01"), "1,1,1,2");
    EXPECT_EQ(StrippedReply("\r\n"), "");
    EXPECT_EQ(QuotedText("a'b"), "'a''b'");
}

// Each status gives its own message of the list it is handed; only a refusal quotes the reply.
TEST(ReplyText, ComposesTheErrorOfEachStatus)
{
    const auto message = [](int number) { return QStringLiteral("<%1>").arg(number); };
    struct {
        int status;
        const char* expected;
    } cases[] = {{0, ""}, {1, "<10>"}, {2, "<11>'E''3'"}, {3, "<36>"}, {-1, "<36>"}};
    for (const auto& c : cases)
        EXPECT_EQ(ReplyErrorText(c.status, 10, 11, "E'3", message), QString::fromLatin1(c.expected)) << c.status;
}

} // namespace
