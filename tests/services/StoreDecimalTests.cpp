#include "platform/services/StoreDecimal.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(StoreDecimalTest, ProductsKeepEveryDigit)
{
    struct Case {
        const char* price;
        const char* share;
        const char* expected;
    };
    const Case cases[] = {
        {"0.99", "0.63", "0.6237"}, {"1.00", "0.63", "0.6300"}, {"19.99", "0.63", "12.5937"},
        {"5", "0.63", "3.15"},      {"0.01", "0.01", "0.0001"}, {"-2.5", "2", "-5.0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.price);
        const auto price = StoreDecimal::Parse(row.price);
        const auto share = StoreDecimal::Parse(row.share);
        ASSERT_TRUE(price && share);
        EXPECT_EQ((*price * *share).ToString(), row.expected);
    }
    EXPECT_FLOAT_EQ(StoreDecimal::Parse("0.99")->ToFloat(), 0.99f);
}

TEST(StoreDecimalTest, RefusesWhatIsNoPlainDecimal)
{
    for (const char* text : {"", " 0.99", "$0.99", "1e3", "1.", ".", "1.2.3", "1234567890", "0.123456789"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(StoreDecimal::Parse(text).has_value());
    }
    EXPECT_EQ(StoreDecimal::Parse(".5")->ToString(), "0.5");
}

}  // namespace
}  // namespace services
