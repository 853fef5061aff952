// Decimal numbers in text: exactly the numbers a person writes, the whole text, nothing else.
#include "engine/core/decimal_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace {

using engine::parseDecimal;

TEST(DecimalNumber, ReadsTheWholeTextAsTheNearestDouble) {
    struct Case {
        std::string_view text;
        double value;
    };
    for (const Case c :
         {Case{"72", 72}, Case{"40.5", 40.5}, Case{"-3.5", -3.5}, Case{"0.1", 0.1}, Case{".5", 0.5},
          Case{"5.", 5}, Case{"007", 7}, Case{"-0", -0.0}, Case{"0.000", 0}, Case{"1e3", 1000},
          Case{"2.5E-1", 0.25}, Case{"1e+2", 100}, Case{"1800000000.25", 1800000000.25},
          Case{"1e308", 1e308}, Case{"2.2250738585072014e-308", 2.2250738585072014e-308},
          Case{"0.30000000000000004", 0.30000000000000004}}) {
        SCOPED_TRACE(c.text);
        const std::optional<double> read = parseDecimal(c.text);
        // ASSERT leaves the test at the first text that is refused, because reading an empty
        // optional on the next line would be undefined behaviour.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.value);  // exact: the correctly rounded double
    }
}

TEST(DecimalNumber, RefusesAnythingElseAndWhatADoubleCannotHold) {
    // The later rows mark the range. 1e309 lies above the largest double, about 1.8e308, and is
    // refused rather than read as infinity. 4.9e-324 is refused too, although subnormal doubles
    // reach that low, while the smallest normal double, 2.2250738585072014e-308, is accepted
    // above. The final entry gives its length of 2 so that the zero byte counts as text; built
    // from the bare literal, the view would hold just the 5.
    const std::string_view refused[] = {"",       "-",
                                        ".",      "-.",
                                        "+5",     "--5",
                                        "5-",     " 5",
                                        "5 ",     "1.2.3",
                                        "1,5",    "1e",
                                        "1e+",    "e5",
                                        ".e1",    "0x10",
                                        "inf",    "-inf",
                                        "nan",    "infinity",
                                        "1e309",  "-1e400",
                                        "1e-400", "4.9e-324",
                                        "5\n",    std::string_view("5\0", 2)};
    for (const std::string_view text : refused) {
        // The quotes make an empty text and outer spaces visible in a failure message.
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        EXPECT_EQ(parseDecimal(text), std::nullopt);
    }
}

}  // namespace
