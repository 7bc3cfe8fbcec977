/*
 * Tests the bill message kept for every property in Global.dat and the one kept in a single
 * property's BillMessage field. The global message is written as one quoted line ending in CR LF
 * and read back as one line. A message holding a quote is refused with a prompt, and the stored
 * message stays as it was. A file without quotes reads as its first comma-separated field, with
 * leading spaces dropped. A property message is saved by code after trimming, and only that
 * record's bytes change.
 */
#include "billing/messages.h"
#include "platform/scripted_prompter.h"
#include "store/data_files.h"
#include "store/record_file.h"
#include "store/records.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

using test::TempFolder;

TEST(GlobalMessage, StoredAsOneQuotedLineAndReadBackWhole)
{
    TempFolder dir;
    ScriptedPrompter prompter;
    EXPECT_EQ(readGlobalMessage(dir.path()), "");  // no file
    // ensureGlobalMessageFile leaves an empty file, and an empty file reads as an empty message,
    // the same as a missing one.
    ensureGlobalMessageFile(dir.path());
    EXPECT_EQ(dir.read("Global.dat"), "");
    EXPECT_EQ(readGlobalMessage(dir.path()), "");

    ASSERT_TRUE(saveGlobalMessage(dir.path(), "New bank, account 12-345", prompter));
    EXPECT_EQ(dir.read("Global.dat"), "\"New bank, account 12-345\"\r\n");
    EXPECT_EQ(readGlobalMessage(dir.path()), "New bank, account 12-345");

    ASSERT_TRUE(saveGlobalMessage(dir.path(), "Two\nlines", prompter));
    // The line break comes back as a space, so the message still reads as one line.
    EXPECT_EQ(readGlobalMessage(dir.path()), "Two lines");

    deleteGlobalMessage(dir.path());
    // Deleting writes a quoted empty line and does not remove the file.
    EXPECT_EQ(dir.read("Global.dat"), "\"\"\r\n");
    EXPECT_EQ(readGlobalMessage(dir.path()), "");
    // None of the saves or the delete above asked the user anything.
    EXPECT_TRUE(prompter.asked.empty());
}

TEST(GlobalMessage, AQuoteIsRefusedInsteadOfCutOnReading)
{
    TempFolder dir;
    ScriptedPrompter prompter;
    saveGlobalMessage(dir.path(), "Keep me", prompter);
    // A refused save returns false and shows kQuoteInMessage exactly once.
    EXPECT_FALSE(saveGlobalMessage(dir.path(), "Say \"hello\"", prompter));
    EXPECT_EQ(prompter.texts(), std::vector<std::string>{kQuoteInMessage});
    EXPECT_EQ(readGlobalMessage(dir.path()), "Keep me");
}

TEST(GlobalMessage, AnUnquotedFileReadsItsFirstField)
{
    TempFolder dir;
    dir.write("Global.dat", "   first part, second part\r\n");
    EXPECT_EQ(readGlobalMessage(dir.path()), "first part");
}

TEST(PropertyMessage, SavedIntoTheNamedPropertyOnly)
{
    TempFolder dir;
    Session s;
    s.folder = dir.path();
    TypedFile<PropertyRecord> file(dir.path(), files::kProperty);
    for (const char* code : {"A1", "B2", "C3"}) {
        PropertyRecord p = PropertyRecord::blank();
        p.PropertyCode = code;
        p.BillMessage = std::string("old ") + code;
        file.append(p);
    }
    s.PropertyCount = 3;
    const std::string before = dir.read("Property.dat");

    // An unknown code returns false and leaves every byte of Property.dat as it was.
    EXPECT_FALSE(savePropertyMessage(s, "ZZ", "nowhere", 1));
    EXPECT_EQ(dir.read("Property.dat"), before);

    ASSERT_TRUE(savePropertyMessage(s, " B2 ", "Rent rises in May", 2));
    const std::string after = dir.read("Property.dat");
    // Each record takes 1144 bytes, so bytes 0 to 1143 are A1 and bytes from 2288 on are C3. Only
    // B2's record may differ.
    EXPECT_EQ(after.substr(0, 1144), before.substr(0, 1144));
    EXPECT_EQ(after.substr(2288), before.substr(2288));
    const auto m = propertyMessageFor(s, "B2");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->message, "Rent rises in May");
    EXPECT_EQ(m->kind, 2);
    // Record number 1 is A1, so propertyMessageAt counts records from 1, and A1 keeps its old
    // message.
    EXPECT_EQ(propertyMessageAt(s, 1)->message, "old A1");
}

}  // namespace
}  // namespace rw
