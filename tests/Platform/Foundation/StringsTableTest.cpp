/*
 * Tests StringsTable::parse on text of quoted "key" = "value"; entries with block and line
 * comments. It checks escapes, UTF-8 text, and that a repeated key keeps its last value. Empty or
 * comment-only input gives an empty table. Each malformed input must fail and report, in
 * ParseError, the one-based line of its first error.
 */
#include "Platform/Foundation/StringsTable.h"

using namespace vimble;

TEST(StringsTable, ReadsEntriesCommentsAndEscapes)
{
    const QByteArray text = "\xEF\xBB\xBF/* header\n * block */\n"
                            "// line comment\n"
                            "\"plain\" = \"Hello\";\n"
                            "\"quote\"=\"say \\\"hi\\\"\";"
                            "\"slash\" = \"a\\\\b\"; // trailing\n"
                            "\"controls\" = \"1\\n2\\t3\";\n"
                            "\"unicode\" = \"\\U041F\\U0440\\u0438\";\n"
                            "\"pair\" = \"\\UD83D\\UDE00\";\n"
                            "\"utf8\" = \"Привет\";\n"
                            "\"plain\" = \"Again\";\n";
    StringsTable::ParseError error;
    const auto table = StringsTable::parse(text, &error);
    // On failure the message prints ParseError's line and text, so the output shows where parsing
    // stopped.
    ASSERT_TRUE(table) << error.line << ": " << error.message.toStdString();
    EXPECT_EQ(table->value("plain"), "Again");
    EXPECT_EQ(table->value("quote"), "say \"hi\"");
    EXPECT_EQ(table->value("slash"), "a\\b");
    EXPECT_EQ(table->value("controls"), "1\n2\t3");
    EXPECT_EQ(table->value("unicode"), QString::fromUtf8("При"));
    EXPECT_EQ(table->value("pair"), QString::fromUtf8("😀"));
    EXPECT_EQ(table->value("utf8"), QString::fromUtf8("Привет"));
    EXPECT_EQ(table->size(), 7);
}

TEST(StringsTable, EmptyAndCommentOnlyTablesAreValid)
{
    // The result is dereferenced without a check, so these inputs must parse to a table rather
    // than fail.
    EXPECT_EQ(StringsTable::parse("")->size(), 0);
    EXPECT_EQ(StringsTable::parse("  /* nothing */ // here\n")->size(), 0);
}

// An input that must not parse, with the one-based line its error must report.
struct MalformedCase {
    const char* text;
    int line;
};

class StringsTableMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(StringsTableMalformed, ReportsTheLineOfTheFirstError)
{
    StringsTable::ParseError error;
    EXPECT_FALSE(StringsTable::parse(GetParam().text, &error));
    EXPECT_EQ(error.line, GetParam().line);
    EXPECT_FALSE(error.message.isEmpty());
}

// For the unterminated value and the unterminated comment, the expected line is 3. That is where
// the input ends after its last newline, not the line where the string or comment opened.
INSTANTIATE_TEST_SUITE_P(Errors, StringsTableMalformed,
                         ::testing::Values(MalformedCase { "\"a\" = \"b\"", 1 },          // no semicolon
                                           MalformedCase { "\"a\" \"b\";", 1 },            // no equals sign
                                           MalformedCase { "\n\"a\" = \"b;\n", 3 },         // unterminated value
                                           MalformedCase { "\"a\" = \"\\q\";", 1 },        // unknown escape
                                           MalformedCase { "\"a\" = \"\\U12\";", 1 },      // short \U escape
                                           MalformedCase { "/* open\n\n", 3 },             // unterminated comment
                                           MalformedCase { "key = \"b\";", 1 }));          // unquoted key
