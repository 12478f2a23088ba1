/*
 * Tests percentEncodedParameters, which turns a QJsonObject into a form-encoded string. Keys come
 * out sorted, keys and values are percent-encoded from UTF-8, booleans become words, and integral
 * numbers lose their fraction. Arrays and nested objects become bracketed keys.
 */
#include "Platform/Http/ParameterEncoding.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace vimble;

TEST(ParameterEncoding, EncodesLikeAFormAndKeepsReservedCharactersSafe)
{
    struct Case {
        const char* name;
        QJsonObject parameters;
        QByteArray expected;
    };
    const std::vector<Case> cases {
        { "empty", {}, "" },
        { "sortedKeys", { { "b", "2" }, { "a", "1" } }, "a=1&b=2" },
        { "tokenCharacters", { { "refreshToken", "a+b/c=d&e f" } }, "refreshToken=a%2Bb%2Fc%3Dd%26e%20f" },
        { "unicode", { { "name", QString::fromUtf8("Ёж") } }, "name=%D0%81%D0%B6" },
        { "booleansAsWords", { { "on", true }, { "off", false } }, "off=false&on=true" },
        { "integralNumbers", { { "id", 42 }, { "time", 1600000000123.0 }, { "neg", -7 } },
          "id=42&neg=-7&time=1600000000123" },
        { "fraction", { { "time", 1600000000123.5 } }, "time=1600000000123.5" },
        { "idsBeyondDoublePrecision", { { "id", qint64(9007199254740993) } }, "id=9007199254740993" },
        { "arraysAndObjects", { { "ids", QJsonArray { 1, 2 } }, { "f", QJsonObject { { "k", "v" } } } },
          "f%5Bk%5D=v&ids%5B%5D=1&ids%5B%5D=2" },
        { "reservedKey", { { "a&b=c", "x" } }, "a%26b%3Dc=x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(percentEncodedParameters(c.parameters), c.expected);
    }
}
