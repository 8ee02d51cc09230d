/*
 * Checks that a stream of Content-Length framed JSON messages is cut into messages however the
 * bytes are split. Bytes go in through Feed, and Next hands out one whole message at a time or
 * nothing. A wrong header or body leaves a text in Fault, after which the reader yields no more
 * messages.
 */
#include <gtest/gtest.h>

#include "dap/Framing.h"

namespace {

TEST(DapFraming, MessagesArriveInPiecesAndTogether)
{
    const std::string one = Dap::Frame({{"seq", 1}, {"type", "request"}, {"command", "initialize"}});
    const std::string two = Dap::Frame({{"seq", 2}, {"type", "request"}, {"command", "launch"}});
    Dap::MessageReader reader;
    // Byte by byte: nothing until the first message is whole.
    for (size_t i = 0; i + 1 < one.size(); ++i) {
        reader.Feed(one.substr(i, 1));
        ASSERT_FALSE(reader.Next()) << i;
    }
    // One Feed brings the last byte of the first message and all of the second, so the reader must
    // keep what follows a finished message for the next call.
    reader.Feed(one.substr(one.size() - 1) + two);
    auto first = reader.Next();
    auto second = reader.Next();
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)["command"], "initialize");
    EXPECT_EQ((*second)["seq"], 2);
    EXPECT_FALSE(reader.Next());
    EXPECT_TRUE(reader.Fault().empty());
}

TEST(DapFraming, OtherHeadersAndCaseAreTaken)
{
    Dap::MessageReader reader;
    // An empty object is still a message: Next returns a value whose JSON is empty, not an empty
    // result.
    reader.Feed("content-length: 2\r\nContent-Type: application/vscode-jsonrpc; charset=utf-8\r\n\r\n{}");
    auto message = reader.Next();
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->empty());
}

TEST(DapFraming, FaultsEndTheStream)
{
    // The body "{oops" has exactly the announced 5 bytes, so the JSON is at fault and not the
    // length. The size limit is judged from the header alone, one byte over and with no body sent.
    const struct {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {"Content-Length: x1\r\n\r\n{}", "a wrong Content-Length 'x1'"},
        {"Content-Length: -2\r\n\r\n{}", "a wrong Content-Length '-2'"},
        {"Content-Type: text\r\n\r\n{}", "a message without Content-Length"},
        {"garbage\r\n\r\n", "a malformed message header 'garbage'"},
        {"Content-Length: 5\r\n\r\n{oops", "a message that is not a JSON object"},
        {"Content-Length: 2\r\n\r\n[]", "a message that is not a JSON object"},
        {"Content-Length: 16777217\r\n\r\n", "a message of 16777217 bytes, over the limit of 16777216"},
        {std::string(5000, 'a'), "a message header without its end"},
    };
    for (const auto& c : cases) {
        Dap::MessageReader reader;
        reader.Feed(c.bytes);
        EXPECT_FALSE(reader.Next()) << c.bytes.substr(0, 40);
        EXPECT_EQ(reader.Fault(), c.fault);
        // Nothing more is taken after a fault, even a good message.
        reader.Feed(Dap::Frame({{"seq", 1}}));
        EXPECT_FALSE(reader.Next());
    }
}

} // namespace
