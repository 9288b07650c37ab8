#include "platform/services/Url.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(Url, ParsesHttpAndHttpsAddresses)
{
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
    };
    const Case cases[] = {
        {"http://example.com", "http", "example.com", 80, "/"},
        {"https://example.com", "https", "example.com", 443, "/"},
        {"https://example.com:8443/a/b?c=d#part", "https", "example.com", 8443, "/a/b?c=d"},
        {"HTTP://Example.com?x=1", "http", "Example.com", 80, "/?x=1"},
        {"http://127.0.0.1:8080/config.json", "http", "127.0.0.1", 8080, "/config.json"},
        {"http://[::1]:9000/x", "http", "[::1]", 9000, "/x"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        const std::optional<Url> url = Url::Parse(row.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->scheme, row.scheme);
        EXPECT_EQ(url->host, row.host);
        EXPECT_EQ(url->port, row.port);
        EXPECT_EQ(url->target, row.target);
    }
}

TEST(Url, RefusesEverythingElse)
{
    const char* cases[] = {
        "",
        "example.com",
        "ftp://example.com/file",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "http://",
        "http://:80/",
        "http://host:0/",
        "http://host:65536/",
        "http://host:12ab/",
        "http://host:/",
        "http://user:secret@host/",
        "http://ho st/",
        "http://host/\r\nX-Injected: 1",
        "http://[::1",
        "http://[]/",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Url::Parse(text).has_value());
    }
}

TEST(Url, RedactedDropsQueriesFragmentsAndCredentials)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"https://api.example.com/v1/score?token=abc", "https://api.example.com/v1/score"},
        {"https://user:pw@example.com/p#frag", "https://example.com/p"},
        {"https://example.com/a@b", "https://example.com/a@b"},
        {"not a url?x", "not a url"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Url::Redacted(row.text), row.expected);
    }
}

}  // namespace
}  // namespace services
